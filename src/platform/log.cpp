#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
    long fileBytes = 0;  // the file's length
    std::function<void(const std::string&)> sink;
};

// The file is rolled over before it grows past this: it becomes "<file>.1" (replacing the
// one before) and a new file begins.
constexpr long kLogFileBytes = 1L << 20;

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

// Called with the lock held.
void writeToFile(LogState& s, const std::string& line) {
    const long bytes = long(line.size()) + 1;
    if (s.fileBytes > 0 && s.fileBytes + bytes > kLogFileBytes) {
        std::fclose(s.file);
        const std::string previous = s.filePath + ".1";
        // Where the file cannot be moved, it starts over: it never grows without end.
        const bool moved = std::rename(s.filePath.c_str(), previous.c_str()) == 0;
        s.file = std::fopen(s.filePath.c_str(), moved ? "a" : "w");
        s.fileBytes = 0;
        if (!s.file) return;
    }
    writeLine(s.file, line);
    s.fileBytes += bytes;
}

}  // namespace

void logLine(const std::string& text) {
    const std::string line = printable(text);
    LogState& s = state();
    // A line logged from inside a sink: this thread already holds the lock; the line goes
    // to stderr and the file but never back into the sink.
    std::unique_lock<std::mutex> lock(s.mutex, std::defer_lock);
    if (!inSink) lock.lock();
    if (s.toStderr) writeLine(stderr, line);
    if (s.file) writeToFile(s, line);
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
            s.fileBytes = std::fseek(s.file, 0, SEEK_END) == 0 ? std::max(0L, std::ftell(s.file)) : 0;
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

namespace {

// The length of the UTF-8 character at `i` (1 to 4) and its code point; 0 when the bytes
// there are not one (a stray continuation byte, a cut or overlong sequence, a surrogate).
size_t utf8At(std::string_view s, size_t i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4;
    if (n == 0 || i + n > s.size()) return 0;
    cp = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3f);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

bool invisible(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0xfeff || (cp >= 0x200b && cp <= 0x200f) ||
           (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2060 && cp <= 0x2069);
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hexByte = [&](unsigned c) {
        static const char* hex = "0123456789abcdef";
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = utf8At(text, i, cp);
        if (n == 0) {
            hexByte(static_cast<unsigned char>(text[i++]));
            continue;
        }
        if (!invisible(cp)) {
            out.append(text.substr(i, n));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x80) {
            hexByte(cp);
        } else {
            char u[16];
            std::snprintf(u, sizeof u, "\\u{%04x}", unsigned(cp));
            out += u;
        }
        i += n;
    }
    return out;
}

std::string quoted(std::string_view text, size_t longest) {
    if (text.size() <= longest) return "'" + printable(text) + "'";
    size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    return "'" + printable(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace eng
