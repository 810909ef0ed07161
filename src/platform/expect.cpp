#include "platform/expect.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "platform/log.h"

namespace eng {

namespace {

// The source file from its folder under src/ on ("platform/scene.cpp"), or from tests/ on.
std::string_view sourceName(std::string_view file) {
    if (const size_t at = file.rfind("/src/"); at != std::string_view::npos) return file.substr(at + 5);
    if (const size_t at = file.rfind("/tests/"); at != std::string_view::npos) return file.substr(at + 1);
    return file;
}

// The places that have reported, so that a release build logs each once. Any thread may
// report (the job pool's workers, the file writer's), and one may still while the program
// exits: never destroyed.
struct Reported {
    std::mutex mutex;
    std::set<std::pair<std::string, int>> places;
};
Reported& reported() {
    static auto* r = new Reported;
    return *r;
}

}  // namespace

std::string functionName(std::string_view pretty) {
    // "void eng::Scene::destroy(eng::GameObject*)", "T* eng::GameObject::get() const [with
    // T = ...]", "eng::Scene::load()::<lambda()>", clang's "(anonymous namespace)": the name
    // ends at the first parenthesis of the parameters and starts after the return type.
    std::string s(pretty);
    for (size_t at; (at = s.find("(anonymous namespace)")) != std::string::npos;)
        s.replace(at, 21, "{anonymous}");
    size_t end = s.find('(');
    if (end != std::string::npos && end >= 8 && s.compare(end - 8, 8, "operator") == 0)
        end = s.find('(', end + 2);
    if (end == std::string::npos) end = s.size();
    size_t start = end;
    for (int depth = 0; start > 0; --start) {
        const char c = s[start - 1];
        if (c == '>') ++depth;
        if (c == '<') --depth;
        if (c == ' ' && depth <= 0) break;
    }
    std::string name = s.substr(start, end - start);
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

bool reportMisuse(const char* function, const char* file, int line, const std::string& what) {
    const std::string text = "misuse in " + functionName(function) + " (" + std::string(sourceName(file)) +
                             ":" + std::to_string(line) + "): " + what;
    stopOnMisuse(text);
    {
        Reported& r = reported();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.places.insert({std::string(file), line}).second) return false;
    }
    logLine(text);
    return false;
}

void forgetReportedMisuses() {
    Reported& r = reported();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.places.clear();
}

void stopOnMisuse(const std::string& message) {
    if constexpr (!kMisuseStops) return;
    // Whatever the log was told, the reason reaches the terminal (and a death test).
    setLogToStderr(true);
    logLine(message);
    logLine("A debug build stops at a misuse; a release build logs it once and goes on.");
    std::abort();
}

}  // namespace eng
