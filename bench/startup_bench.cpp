// Start-up and the program's resident memory, as a player gets them: the built program is
// started headless (`tovik --headless --frames 1`) and the wall time to its exit taken, so
// the figure also holds its teardown; the first start on a fresh data folder, then starts
// that find their files. The peak resident size is the program's own (its rusage), in a
// start and in a session of runs played by the autoplayer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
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

struct Run {
    double ms = -1;     // wall time to its exit; < 0 when it could not run or failed
    double peakMb = 0;  // its peak resident size
};

Run runOnce(const std::string& dataDir, std::vector<std::string> args) {
    const std::string exe = programPath().string();
    args.insert(args.begin(), {exe, "--headless", "--seed", "3", "--data-dir", dataDir});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run run;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.ms = ms;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

void startupToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tovik-startup-bench";
    std::filesystem::remove_all(dir);
    double first = -1, peak = 0;
    std::vector<double> warm;
    for (auto _ : state) {
        const Run r = runOnce(dir.string(), {"--frames", "1"});
        if (r.ms < 0) {
            state.SkipWithError(("cannot run " + programPath().string()).c_str());
            break;
        }
        if (first < 0)
            first = r.ms;  // a fresh data folder
        else
            warm.push_back(r.ms);
        peak = std::max(peak, r.peakMb);
    }
    std::filesystem::remove_all(dir);
    if (warm.empty()) return;
    std::sort(warm.begin(), warm.end());
    state.counters["first_ms"] = first;
    state.counters["warm_median_ms"] = warm[warm.size() / 2];
    state.counters["warm_max_ms"] = warm.back();
    state.counters["peak_MB"] = peak;
}

// A session: 20 runs played by the autoplayer (selling and placing in turn).
void peakResident(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tovik-resident-bench";
    std::filesystem::remove_all(dir);
    Run r;
    for (auto _ : state) r = runOnce(dir.string(), {"--autoplay", "human", "--runs", "20"});
    std::filesystem::remove_all(dir);
    if (r.ms < 0) {
        state.SkipWithError(("cannot run " + programPath().string()).c_str());
        return;
    }
    state.counters["peak_MB"] = r.peakMb;
}

}  // namespace

BENCHMARK(startupToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(peakResident)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
