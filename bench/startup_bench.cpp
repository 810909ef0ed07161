// Start-up: from process start to the first frame, with what it shows made or read back
// from the data folder's asset cache. The built program is started headless for one frame
// (`tovik --headless --frames 1`) and the wall time to its exit is taken, so the figure
// also holds its teardown: the very first start (a fresh data folder every time), and a
// start that finds the folder of an earlier one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path programPath() {
    // The benchmarks are built next to the program.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("tovik") : self.parent_path() / "tovik";
}

// Wall milliseconds of one run of the program; < 0 when it could not run or failed.
double runOnce(const std::string& exe, const std::string& dataDir) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(exe.c_str(), exe.c_str(), "--headless", "--frames", "1", "--seed", "3", "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
}

void startup(benchmark::State& state, bool warm) {
    const std::string exe = programPath().string();
    const auto dir = std::filesystem::temp_directory_path() / "tovik-startup-bench";
    std::filesystem::remove_all(dir);
    if (warm && runOnce(exe, dir.string()) < 0) state.SkipWithError(("cannot run " + exe).c_str());
    std::vector<double> ms;
    for (auto _ : state) {
        if (!warm) std::filesystem::remove_all(dir);
        double t = runOnce(exe, dir.string());
        if (t < 0) {
            state.SkipWithError(("cannot run " + exe).c_str());
            break;
        }
        ms.push_back(t);
    }
    std::filesystem::remove_all(dir);
    report(state, ms);
}

void firstStartToFirstFrame(benchmark::State& state) { startup(state, false); }
void warmStartToFirstFrame(benchmark::State& state) { startup(state, true); }

}  // namespace

BENCHMARK(firstStartToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(warmStartToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();
