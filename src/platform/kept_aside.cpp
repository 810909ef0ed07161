#include "platform/kept_aside.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng {

namespace {

namespace fs = std::filesystem;

// The number of a copy of `base` named `name` (1 for "<base>.bad", n for "<base>.bad.n", a
// companion "-..." after it allowed), or 0 when the name is no such copy.
long copyNumber(const std::string& base, const std::string& name) {
    const std::string bad = base + ".bad";
    if (name.compare(0, bad.size(), bad) != 0) return 0;
    std::string rest = name.substr(bad.size());
    rest = rest.substr(0, rest.find('-'));
    if (rest.empty()) return 1;
    if (rest.size() < 2 || rest[0] != '.' || rest[1] == '0' || rest.size() > 10) return 0;
    long n = 0;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        n = n * 10 + (rest[i] - '0');
    }
    return n >= 2 ? n : 0;
}

std::string nameOf(const std::string& path, long n) {
    return path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
}

struct Copy {
    long number;
    fs::path file;
};

// The copies of `path` in its folder, companions included, and the newest number.
std::vector<Copy> copies(const std::string& path, long& newest) {
    std::vector<Copy> found;
    newest = 0;
    const fs::path p(path);
    const std::string base = p.filename().string();
    std::error_code ec;
    fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long n = copyNumber(base, it->path().filename().string());
        if (n == 0) continue;
        found.push_back({n, it->path()});
        newest = std::max(newest, n);
    }
    return found;
}

}  // namespace

std::string keptAsideName(const std::string& path) {
    long newest = 0;
    copies(path, newest);
    return nameOf(path, newest + 1);
}

void pruneKeptAside(const std::string& path, int keep) {
    long newest = 0;
    for (const Copy& c : copies(path, newest)) {
        if (c.number > newest - keep) continue;
        std::error_code ec;
        fs::remove(c.file, ec);
    }
}

}  // namespace eng
