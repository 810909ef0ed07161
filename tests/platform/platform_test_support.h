#pragma once
// Small helpers shared by the platform tests: a fresh temporary folder per test, a
// capture of the log lines written while it is alive, and the numbers of a draw list.
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/draw_list.h"
#include "platform/log.h"

namespace eng::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tovik-test-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A folder below `base`, made, whose path is as long as paths go for a file `fileName` in
// it: the file can be made, and no name longer than it (such as a copy kept aside) can.
inline std::string deepestFolderFor(const std::filesystem::path& base, const std::string& fileName) {
    std::string deep = base.string();
    const std::string part(200, 'd');
    const size_t room = PATH_MAX - 1 - (1 + fileName.size());
    while (deep.size() + 1 + part.size() <= room) deep += "/" + part;
    deep += "/" + std::string(room - deep.size() - 1, 'e');
    std::error_code ec;
    std::filesystem::create_directories(deep, ec);
    return deep;
}

// Collects log lines (from any thread) and keeps them off stderr while alive.
class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() {
        setLogSink(nullptr);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The lines that contain every one of the given pieces.
    std::vector<std::string> matching(std::initializer_list<std::string> pieces) {
        std::vector<std::string> found;
        for (const std::string& line : lines()) {
            bool all = true;
            for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Every corner, source rectangle and colour of a list's items, to compare two lists whole.
inline std::vector<float> drawnValues(const DrawList& list) {
    std::vector<float> out;
    for (const DrawItem& it : list.items) {
        for (const Vec2& v : it.quad) out.insert(out.end(), {v.x, v.y});
        out.insert(out.end(),
                   {it.src.x, it.src.y, it.src.w, it.src.h, it.color.r, it.color.g, it.color.b, it.color.a});
    }
    return out;
}

}  // namespace eng::test
