// Memory drift: the game plays 500 whole runs by itself in one process (the "human" mode,
// 10 to 60 floors a run, selling and placing in turn), and the resident size and the heap
// in use are compared after a warm-up of 20 runs and at the end. The game is set up as in a
// window (not headless), so that its job pool makes the pictures after the first frame as
// in play; a headless one makes them when something draws them, and here nothing does.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/game_setup.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

long statusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::char_traits<char>::length(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n));
    return 0;
}

double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void memoryDrift(benchmark::State& state) {
    const int warmUp = 20, runs = int(state.range(0));
    eng::setLogToStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / "tovik-drift-bench";
    std::filesystem::remove_all(dir);
    long rssStart = 0, rssEnd = 0;
    double heapStart = 0, heapEnd = 0;
    long frames = 0;
    for (auto _ : state) {
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        eng::Engine engine;
        content::GameOptions o;
        o.dataDir = dir.string();
        o.seed = 11;
        o.autoplay = "human";
        std::string err;
        if (!content::setupGame(engine, o, err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        auto playTo = [&](int n) {
            while (content::autoplayRuns() < n && frames < 100000000) {
                eng::RawInput in;
                content::autoplayInput(in);
                engine.frame(1.f / 60, in);
                ++frames;
            }
        };
        playTo(warmUp);
        rssStart = statusKb("VmRSS:");
        heapStart = heapMb();
        playTo(warmUp + runs);
        rssEnd = statusKb("VmRSS:");
        heapEnd = heapMb();
    }
    std::filesystem::remove_all(dir);
    state.counters["runs"] = runs;
    state.counters["frames"] = double(frames);
    state.counters["rss_start_MB"] = double(rssStart) / 1024.0;
    state.counters["rss_drift_MB"] = double(rssEnd - rssStart) / 1024.0;
    state.counters["heap_drift_MB"] = heapEnd - heapStart;
    state.counters["rss_per_run_KB"] = double(rssEnd - rssStart) / runs;
    state.counters["heap_per_run_KB"] = (heapEnd - heapStart) * 1024.0 / runs;
}

}  // namespace

BENCHMARK(memoryDrift)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);
