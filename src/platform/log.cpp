#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace eng {
namespace {

// Everything the log owns sits behind one mutex: the ad network's desktop delivery
// logs from its worker thread while the game logs from the main thread.
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::function<void(const std::string&)> sink;
};

// One for the process, not engine state: lines are written before an engine exists (the
// command line, the backend's start) and after it went, and from the ad network's worker.
// Never destroyed: a worker thread may still log while the program exits. Every line
// is flushed, so leaving the file to the OS loses nothing.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

// Set while a sink runs on this thread (which then holds the lock), so a sink that logs
// does not deadlock or recurse. A sink must not call the setters below.
thread_local bool inSink = false;

void writeLine(std::FILE* f, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

}  // namespace

void logLine(const std::string& line) {
    LogState& s = state();
    // A line logged from inside a sink: this thread already holds the lock; the line goes
    // to stderr and the file but never back into the sink.
    std::unique_lock<std::mutex> lock(s.mutex, std::defer_lock);
    if (!inSink) lock.lock();
    if (s.toStderr) writeLine(stderr, line);
    if (s.file) writeLine(s.file, line);
    if (s.sink && !inSink) {
        inSink = true;
        s.sink(line);
        inSink = false;
    }
}

void setLogFile(const std::string& path) {
    LogState& s = state();
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.file && path == s.filePath) return;
        if (s.file) {
            std::fclose(s.file);
            s.file = nullptr;
            s.filePath.clear();
        }
        if (path.empty()) return;
        s.file = std::fopen(path.c_str(), "a");
        if (s.file) {
            s.filePath = path;
        } else {
            failure = "log: cannot open " + path + " for appending (" + std::strerror(errno) +
                      "); lines go to no file";
        }
    }
    if (!failure.empty()) logLine(failure);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
}

}  // namespace eng
