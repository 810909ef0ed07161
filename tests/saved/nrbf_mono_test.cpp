// Checks the save file against the platform serializer itself: the fixture program in
// tests/fixtures/nrbf, compiled with mono's C# compiler, reads the files the game writes
// and writes the reference files again. Skipped where mono is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_test_support.h"
#include "saved/nrbf_reader.h"
#include "saved/nrbf_test_support.h"
#include "saved/nrbf_writer.h"

namespace savetest {
namespace {

namespace fs = std::filesystem;

// The name goes into the shell command unquoted, so it must be a plain word such as mono.
bool haveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output and exit status.
std::string run(const std::string& command, int& status) {
    // The status is -1 if the command could not be started, otherwise what pclose returns, which
    // is 0 for a clean exit. Error output is included only if the command itself redirects it with
    // 2>&1.
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    // Reads until fread returns 0, before pclose is called; a program with much to print could
    // otherwise not finish writing to the pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    status = pclose(p);
    return out;
}

// Quotes a path for the shell, so spaces in it do no harm. The path must not contain a single
// quote itself.
std::string q(const std::string& s) { return "'" + s + "'"; }

// Compiles the fixture program once for the whole suite and keeps it in static members, because
// compiling for each test would be slow. A reason in skipWhy_ makes each test skip.
class NrbfMonoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!haveTool("mono") || !haveTool("mcs")) {
            skipWhy_ = "mono or mcs is not installed (apt-get install mono-mcs mono-runtime)";
            return;
        }
        // Held by a static pointer, as the folder must outlive the single tests; TearDownTestSuite
        // deletes it. If the tools are missing it stays null, and deleting null does nothing.
        dir_ = new eng::test::TempDir();
        exe_ = dir_->file("Assembly-CSharp.exe");
        int status;
        const std::string out =
            run("mcs -out:" + q(exe_) + " " + q(fixtureDir() + "/CityFixture.cs") + " 2>&1", status);
        // A program that does not compile skips the tests too, with the compiler's output as the
        // reason.
        if (status != 0) skipWhy_ = "mcs cannot build the fixture program: " + out;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies can rely on dir_ and
        // exe_.
        if (!skipWhy_.empty()) GTEST_SKIP() << skipWhy_;
    }

    // Error output is merged in, so an exception from the serializer shows up in the failure
    // message.
    static std::string monoDump(const std::string& file, int& status) {
        return run("mono " + q(exe_) + " dump " + q(file) + " 2>&1", status);
    }

    static inline eng::test::TempDir* dir_ = nullptr;
    static inline std::string exe_;
    static inline std::string skipWhy_;
};

TEST_F(NrbfMonoTest, SerializerReadsWhatTheGameWrites) {
    // Lots 0 and 8 hold the same list object, so the writer has to refer to one list twice.
    City shared{};
    shared[0] = makeBuilding(1, 5, 0, 4);
    shared[8] = std::make_shared<Building>(Building{shared[0]->blocks, 8, 2});
    City tall{};
    tall[5] = makeBuilding(17, 5000, 5, 3);
    // Minus zero equals plain zero in a comparison, and 1e-40 is below the smallest normal float;
    // both are values that a careless conversion would lose.
    tall[5]->blocks->items[0] = {-0.0f, 1e-40f};

    const struct {
        const char* name;
        City city;
    } cities[] = {{"empty", emptyCity()},       {"one_lot", oneLotCity()}, {"full", fullCity()},
                  {"replaced", replacedCity()}, {"shared", shared},        {"tall", tall}};
    for (const auto& c : cities) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_->file(std::string(c.name) + ".fun");
        writeFile(file, writeCity(c.city));
        int status;
        const std::string out = monoDump(file, status);
        EXPECT_EQ(status, 0) << out;
        // The C# program and dump must print the same format, so a change to one needs the same
        // change in the other.
        EXPECT_EQ(out, dump(c.city));
    }
}

TEST_F(NrbfMonoTest, ReferenceFilesAreWhatTheSerializerWrites) {
    const std::string out = dir_->file("refs");
    int status;
    const std::string log = run("mono " + q(exe_) + " write " + q(out) + " 2>&1", status);
    ASSERT_EQ(status, 0) << log;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(entry.path().string()), readFile(fixtureDir() + "/" + name));
        ++files;
    }
    // Guards against a program that succeeds but writes too few files, which the loop alone would
    // not notice.
    EXPECT_EQ(files, 5);
}

// The hand-made streams of the reader tests are ones the serializer reads too, to the
// same city.
TEST_F(NrbfMonoTest, SerializerReadsTheHandMadeEncodings) {
    // Proves the hand-made streams valid by an outside judge; otherwise our reader could be tested
    // against streams that only it accepts.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        City city;
    } streams[] = {{"other", otherEncoding(), otherEncodingCity()},
                   {"inline", inlineObjects(), inlineObjectsCity()}};
    for (const auto& s : streams) {
        SCOPED_TRACE(s.name);
        const std::string file = dir_->file(std::string(s.name) + ".fun");
        writeFile(file, s.bytes);
        int status;
        EXPECT_EQ(monoDump(file, status), dump(s.city));
        const CityReadResult ours = readCity(s.bytes.data(), s.bytes.size(), kStyles);
        ASSERT_TRUE(ours.ok()) << ours.error;
        EXPECT_EQ(dump(*ours.city), dump(s.city));
    }
}

// Here both readers get the same stored file, and their dumps must agree. This covers spare.fun,
// whose encoding our writer does not produce.
TEST_F(NrbfMonoTest, ReferenceDumpsAgree) {
    for (const char* name : {"one_lot.fun", "spare.fun", "full.fun"}) {
        SCOPED_TRACE(name);
        const std::string file = fixtureDir() + "/" + name;
        const std::vector<uint8_t> bytes = readFile(file);
        const CityReadResult ours = readCity(bytes.data(), bytes.size(), kStyles);
        ASSERT_TRUE(ours.ok()) << ours.error;
        int status;
        EXPECT_EQ(monoDump(file, status), dump(*ours.city));
    }
}

}  // namespace
}  // namespace savetest
