#include "platform/durable_file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/main_thread_queue.h"

#ifndef __EMSCRIPTEN__
#include <pthread.h>

#include <condition_variable>
#include <new>
#include <thread>
#define TOVIK_FILE_WORKER 1
#endif

namespace eng {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

WriteOutcome failed(const std::string& what) {
    WriteOutcome out;
    out.error = errno;
    out.why = what + " (" + std::strerror(out.error) + ")";
    return out;
}

// Makes a rename in the folder last.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all of `bytes` to the open file and gets them onto the disk. A device or a pipe
// that cannot be synced (EINVAL, EROFS) has taken the bytes all the same.
WriteOutcome writeAll(int fd, const std::string& name, const std::vector<uint8_t>& bytes, bool regular) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return failed("cannot write " + name);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0 && (regular || (errno != EINVAL && errno != EROFS)))
        return failed("cannot flush " + name + " to the disk");
    WriteOutcome out;
    out.ok = true;
    return out;
}

// Opens, writes, syncs and closes one file; the first failure is the outcome.
WriteOutcome writeFile(const std::string& name, int flags, const std::vector<uint8_t>& bytes, bool regular) {
    const int fd = ::open(name.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return failed("cannot create " + name);
    WriteOutcome out = writeAll(fd, name, bytes, regular);
    if (::close(fd) != 0 && out.ok) out = failed("cannot close " + name);
    return out;
}

}  // namespace

WriteOutcome writeFileDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return writeFile(path, O_TRUNC, bytes, false);
        // A link to the file: the file is replaced, the link stays.
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
    }
    const std::string tmp = target + ".tmp";
    WriteOutcome out = writeFile(tmp, O_CREAT | O_TRUNC, bytes, true);
    if (out.ok && ::rename(tmp.c_str(), target.c_str()) != 0)
        out = failed("cannot rename " + tmp + " over " + target);
    if (!out.ok) {
        ::unlink(tmp.c_str());
        return out;
    }
    syncFolder(folderOf(target));
    return out;
}

// ---- DurableFileWriter ----

struct DurableFileWriter::State {
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
        Done done;
    };
    struct Ended {
        Done done;
        WriteOutcome outcome;
    };

    bool threaded = true;
    std::mutex mutex;
    std::deque<Job> queue;       // waiting for their turn, oldest first
    bool writing = false;        // the worker is writing one
    std::vector<Ended> ended;    // written, their `done` not run yet
    std::vector<uint8_t> spare;  // the memory of the largest file written, for takeBuffer()
#ifdef TOVIK_FILE_WORKER
    std::condition_variable wake;  // a job came, or quit
    std::condition_variable idle;  // a job ended
    bool quit = false;
    std::unique_ptr<std::thread> worker;
#endif

    // Runs the `done` of every write that ended, outside the lock.
    void deliver() {
        std::vector<Ended> batch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            batch.swap(ended);
        }
        for (Ended& e : batch)
            if (e.done) e.done(e.outcome);
    }

    // Called with the lock held: keeps the outcome and the buffer, and asks the main thread
    // to deliver the outcome.
    void end(std::vector<uint8_t> bytes, Done done, WriteOutcome outcome, const std::weak_ptr<State>& self) {
        if (bytes.capacity() > spare.capacity()) spare = std::move(bytes);
        ended.push_back({std::move(done), std::move(outcome)});
        MainThreadQueue::instance().post([self] {
            if (std::shared_ptr<State> s = self.lock()) s->deliver();
        });
    }

#ifdef TOVIK_FILE_WORKER
    void run(const std::weak_ptr<State>& self) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return quit || !queue.empty(); });
            if (queue.empty()) return;  // quit, with nothing left to write
            Job job = std::move(queue.front());
            queue.pop_front();
            writing = true;
            lock.unlock();
            WriteOutcome outcome = writeFileDurably(job.path, job.bytes);
            lock.lock();
            writing = false;
            end(std::move(job.bytes), std::move(job.done), std::move(outcome), self);
            idle.notify_all();
        }
    }

    // A forked child has no worker thread, whatever the parent had: it starts one of its
    // own when it writes. The parent's jobs stay the parent's.
    void forgetParent() {
        (void)worker.release();  // that thread is not in this process
        queue.clear();
        ended.clear();
        spare = {};
        writing = false;
        quit = false;
        new (&wake) std::condition_variable;  // a waiter of the parent's may be recorded in them
        new (&idle) std::condition_variable;
    }
#endif
};

DurableFileWriter::DurableFileWriter(bool threaded) : state_(std::make_shared<State>()) {
#ifdef TOVIK_FILE_WORKER
    state_->threaded = threaded;
#else
    (void)threaded;
    state_->threaded = false;
#endif
}

DurableFileWriter::~DurableFileWriter() {
#ifdef TOVIK_FILE_WORKER
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.quit = true;
    }
    s.wake.notify_all();
    if (s.worker && s.worker->joinable()) s.worker->join();
#endif
}

void DurableFileWriter::write(const std::string& path, std::vector<uint8_t> bytes, Done done) {
    State& s = *state_;
    if (!s.threaded) {
        WriteOutcome outcome = writeFileDurably(path, bytes);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.end(std::move(bytes), std::move(done), std::move(outcome), state_);
        return;
    }
#ifdef TOVIK_FILE_WORKER
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it)
        if (it->path == path) {
            s.queue.erase(it);  // superseded: never written
            break;
        }
    s.queue.push_back({path, std::move(bytes), std::move(done)});
    if (!s.worker) {
        std::weak_ptr<State> self = state_;
        s.worker = std::make_unique<std::thread>([&s, self] { s.run(self); });
    }
    s.wake.notify_one();
#endif
}

void DurableFileWriter::finish() {
    State& s = *state_;
#ifdef TOVIK_FILE_WORKER
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.idle.wait(lock, [&] { return s.queue.empty() && !s.writing; });
    }
#endif
    s.deliver();
}

size_t DurableFileWriter::pending() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->queue.size() + (state_->writing ? 1 : 0);
}

std::vector<uint8_t> DurableFileWriter::takeBuffer() {
    std::vector<uint8_t> buffer;
    std::lock_guard<std::mutex> lock(state_->mutex);
    buffer.swap(state_->spare);
    return buffer;
}

void DurableFileWriter::keepBuffer(std::vector<uint8_t> buffer) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (buffer.capacity() > state_->spare.capacity()) state_->spare = std::move(buffer);
}

DurableFileWriter& fileWriter() {
    // Destroyed at exit, which waits for the last write.
    static DurableFileWriter writer;
#ifdef TOVIK_FILE_WORKER
    // Held across a fork, so the child gets the writer in a known state.
    static const bool forkReady = [] {
        pthread_atfork([] { writer.state_->mutex.lock(); }, [] { writer.state_->mutex.unlock(); },
                       [] {
                           writer.state_->mutex.unlock();
                           writer.state_->forgetParent();
                       });
        return true;
    }();
    (void)forkReady;
#endif
    return writer;
}

}  // namespace eng
