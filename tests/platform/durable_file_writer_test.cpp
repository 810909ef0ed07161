/*
 * Drives the file writer through its worker thread, without one, and through the direct call
 * writeFileDurably. Bytes go to disk on the worker, while outcomes are posted to the
 * MainThreadQueue and reach the callbacks only when the main thread drains it or calls finish().
 * The tests check that order, the replacing of writes still waiting, what failures report and
 * leave behind, and that destroying the writer finishes the queued work.
 */
#include "platform/durable_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_thread_queue.h"
#include "platform/platform_test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DurableFileWriterTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process and callbacks hold references to a test's locals,
    // so leftovers are dropped before another test could run them.
    ~DurableFileWriterTest() override { MainThreadQueue::instance().discard(); }
    test::TempDir dir;
};

TEST_F(DurableFileWriterTest, WritesWholeFilesAndReportsOnTheMainThread) {
    const std::string a = dir.file("a.fun"), b = dir.file("b.fun");
    std::ofstream(a) << "old";
    std::vector<std::string> done;
    std::vector<std::thread::id> threads;
    {
        DurableFileWriter w;
        auto note = [&](const std::string& name) {
            // The name is captured by copy because the parameter is gone by the time the callback
            // runs; the lists outlive the writer and can be captured by reference.
            return [&, name](const WriteOutcome& o) {
                EXPECT_TRUE(o.ok) << o.why;
                done.push_back(name);
                threads.push_back(std::this_thread::get_id());
            };
        };
        w.write(a, bytesOf("new a"), note("a"));
        w.write(b, bytesOf("new b"), note("b"));
        // Nothing is reported before the main thread takes it: at the start of a frame...
        while (w.pending() > 0) std::this_thread::yield();
        // A pending count of zero means the files are written, not that their callbacks have run.
        EXPECT_TRUE(done.empty());
        MainThreadQueue::instance().drain();
        EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
        // ...or in finish().
        w.write(a, bytesOf("newer a"), note("a again"));
        w.finish();
        EXPECT_EQ(done.back(), "a again");
        // The shortest text written here, "new a", has 5 bytes, so whichever buffer comes back
        // holds at least that much.
        EXPECT_GE(w.takeBuffer().capacity(), 5u);  // the memory of a file written comes back
    }
    for (const std::thread::id& t : threads) EXPECT_EQ(t, std::this_thread::get_id());
    EXPECT_EQ(readText(a), "newer a");
    EXPECT_EQ(readText(b), "new b");
    EXPECT_FALSE(fs::exists(a + ".tmp"));
}

// The worker is held on a pipe nobody reads yet; meanwhile two saves of one file queue up.
TEST_F(DurableFileWriterTest, ANewerWriteReplacesOneStillWaiting) {
    const std::string pipe = dir.file("pipe"), file = dir.file("city.fun");
    // Opening a pipe for writing blocks until someone opens it for reading, which holds the worker
    // at a known point without any sleeping.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    DurableFileWriter w;
    std::vector<std::string> done;
    auto note = [&](const std::string& name) {
        return [&, name](const WriteOutcome&) { done.push_back(name); };
    };
    w.write(pipe, bytesOf("through the pipe"), note("pipe"));
    w.write(file, bytesOf("first"), note("first"));
    w.write(file, bytesOf("second"), note("second"));
    // Two, not three: the pipe's write is unfinished, and "second" has taken the place of "first"
    // in the queue.
    EXPECT_EQ(w.pending(), 2u);
    EXPECT_EQ(readText(pipe), "through the pipe");  // lets the worker go on
    w.finish();
    // The replaced write's callback is dropped with it, so "first" is never reported.
    EXPECT_EQ(done, (std::vector<std::string>{"pipe", "second"}));
    EXPECT_EQ(readText(file), "second");
    EXPECT_EQ(w.pending(), 0u);
}

TEST_F(DurableFileWriterTest, FailuresSayWhichStepAndLeaveTheOldFile) {
    struct Case {
        const char* name;
        std::string path;
        int error;
        const char* step;
    };
    const std::string kept = dir.file("kept.fun");
    std::ofstream(kept) << "old";
    fs::create_directory(kept + ".tmp");  // the temporary file cannot be made
    const Case cases[] = {
        {"no folder", dir.file("missing/city.fun"), ENOENT, "cannot create"},
        {"temporary is a folder", kept, EISDIR, "cannot create"},
        {"full device", "/dev/full", ENOSPC, "cannot write /dev/full"},
    };
    // On Linux every write to /dev/full fails with ENOSPC, which tests a failure after the file
    // was opened; the other two cases fail at opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteOutcome o = writeFileDurably(c.path, bytesOf("bytes"));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, c.error);
        // A search from position 0 that finds the text at 0 means the message begins with the
        // step's name.
        EXPECT_EQ(o.why.rfind(c.step, 0), 0u) << o.why;
    }
    EXPECT_EQ(readText(kept), "old");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is written in place, never replaced";
    EXPECT_FALSE(fs::exists("/dev/full.tmp"));
}

TEST_F(DurableFileWriterTest, ALinkKeepsPointingAtTheFileWritten) {
    const std::string real = dir.file("real.fun"), link = dir.file("link.fun");
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeFileDurably(link, bytesOf("new")).ok);
    // A rename onto the link's own name would leave a regular file there and the old text in the
    // target; this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readText(real), "new");
}

TEST_F(DurableFileWriterTest, WithoutAThreadEachWriteIsDoneAtOnce) {
    const std::string file = dir.file("city.fun");
    // With false the bytes are written inside write() itself, yet the outcome still goes through
    // the queue, so callers see the same callback order in both modes.
    DurableFileWriter w(false);
    bool reported = false;
    w.write(file, bytesOf("now"), [&](const WriteOutcome& o) { reported = o.ok; });
    EXPECT_EQ(readText(file), "now");
    EXPECT_EQ(w.pending(), 0u);
    EXPECT_FALSE(reported);  // still on the main thread's next turn
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(reported);
}

TEST_F(DurableFileWriterTest, QuittingWaitsForTheLastWrite) {
    const std::string file = dir.file("city.fun");
    // 8 MiB keeps the worker busy long enough that the writer is likely destroyed with work still
    // queued.
    const std::string big(8 << 20, 'x');
    {
        DurableFileWriter w;
        w.write(file, bytesOf("small"), nullptr);
        w.write(dir.file("other.fun"), bytesOf(big), nullptr);
        // Whether "small" was already written or is replaced while waiting, the file must end with
        // "last".
        w.write(file, bytesOf("last"), nullptr);
    }
    EXPECT_EQ(readText(file), "last");
    EXPECT_EQ(fs::file_size(dir.file("other.fun")), big.size());
}

}  // namespace
}  // namespace eng
