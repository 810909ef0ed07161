// The figures counted in instructions, as the program runs them (`valgrind --tool=callgrind`,
// stable from one machine to the next): start-up to the first frame, on a fresh data folder
// and again on the same one, and the steady frame of a run played headless. Skipped
// without valgrind. Each is a few runs of the built program under valgrind (a minute or so).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string programPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path("tovik") : self.parent_path() / "tovik").string();
}

// False (the benchmark skipped) without valgrind.
bool haveValgrind(benchmark::State& state) {
    if (std::system("command -v valgrind >/dev/null 2>&1") == 0) return true;
    state.SkipWithError("valgrind is not installed: not counted");
    for (auto _ : state) {
    }
    return false;
}

// Instructions of one run of the program with these arguments; < 0 when it failed.
double instructions(const std::string& args) {
    const std::string cmd =
        "SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file=/dev/null '" + programPath() +
        "' " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double count = -1;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        const char* at = std::strstr(line, "Collected : ");
        if (at) count = std::strtod(at + 12, nullptr);
    }
    return pclose(p) == 0 ? count : -1;
}

void startupInstructions(benchmark::State& state) {
    if (!haveValgrind(state)) return;
    const auto dir = std::filesystem::temp_directory_path() / "tovik-instructions-bench";
    double first = -1, warm = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string args = "--headless --frames 1 --data-dir '" + dir.string() + "'";
        first = instructions(args);
        warm = instructions(args);
    }
    std::filesystem::remove_all(dir);
    if (first < 0 || warm < 0) {
        state.SkipWithError("the program failed under valgrind");
        return;
    }
    state.counters["first_start_M"] = first / 1e6;
    state.counters["warm_start_M"] = warm / 1e6;
}

// (601 frames of a run played perfectly minus 1 frame) over 600, on a data folder that an
// earlier start filled.
void steadyFrameInstructions(benchmark::State& state) {
    if (!haveValgrind(state)) return;
    const auto dir = std::filesystem::temp_directory_path() / "tovik-frame-instructions-bench";
    double one = -1, many = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string data = " --autoplay perfect --data-dir '" + dir.string() + "'";
        instructions("--headless --frames 1" + data);  // fills the data folder
        one = instructions("--headless --frames 1" + data);
        many = instructions("--headless --frames 601" + data);
    }
    std::filesystem::remove_all(dir);
    if (one < 0 || many < 0) {
        state.SkipWithError("the program failed under valgrind");
        return;
    }
    state.counters["frame_k"] = (many - one) / 600 / 1e3;
}

}  // namespace

BENCHMARK(startupInstructions)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(steadyFrameInstructions)->Iterations(1)->Unit(benchmark::kSecond);
