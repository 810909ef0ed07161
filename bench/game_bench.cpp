// The whole game's frame, headless: every component's step, physics, cull and the draw
// list, with a tall tower and a full city, against the same with a short tower.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_game.h"
#include "city/city_buildings.h"
#include "city/lots.h"
#include "content/game_setup.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run/run_tower.h"
#include "saved/save_system.h"

namespace {

using bench::buildCity;
using bench::buildTower;
using bench::cutOnce;
using bench::Game;

void wholeFrame(benchmark::State& state) {
    Game g;
    buildCity(int(state.range(1)));
    buildTower(int(state.range(0)));
    for (int i = 0; i < 10; ++i) g.engine.frame(1.f / 60, {});
    // The frames of a run in play: he keeps cutting (between timed frames), so the camera
    // stays at the top of the tower instead of drawing back over the whole of it after a fall.
    const int startFloors = runTower().countNumber;
    const eng::Bounds startView = eng::Camera::main()->viewBounds();
    int sinceCut = 0;
    for (auto _ : state) {
        if (++sinceCut == 20) {
            sinceCut = 0;
            state.PauseTiming();
            cutOnce();
            state.ResumeTiming();
        }
        g.engine.frame(1.f / 60, {});
        benchmark::DoNotOptimize(g.engine.drawList().items.size());
    }
    const eng::Bounds endView = eng::Camera::main()->viewBounds();
    if (endView.maxY - endView.minY > 1.5f * (startView.maxY - startView.minY))
        state.SkipWithError("the view drew back: the run ended during the measurement");
    state.counters["floors"] = double(runTower().countNumber);
    state.counters["cuts"] = double(runTower().countNumber - startFloors);
    state.counters["drawn"] = double(g.engine.drawnRenderers());
    state.counters["objects"] = double(g.engine.scene().objectCount());
}

long residentKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Peak memory with the tall tower and the full city, from here on (the peak of the
// benchmarks before is forgotten first).
void peakMemory(benchmark::State& state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        Game g;
        buildCity(1000);
        buildTower(10000);
        for (int i = 0; i < 10; ++i) g.engine.frame(1.f / 60, {});
    }
    state.counters["peakMB"] = double(residentKb()) / 1024.0;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A placement during play with a city of ten 500-floor buildings: a 500-floor run replaces
// each lot in turn. The frame that places (the save of the whole city included) and every
// frame of the building's rise and the old one's fall that follow are timed; the worst of
// them must stay under a 60 Hz frame.
void placementSave(benchmark::State& state) {
    double placeMax = 0, afterMax = 0, saveMax = 0;
    for (auto _ : state) {
        Game g;
        buildCity(500);
        buildTower(500);
        for (int i = 0; i < 10; ++i) g.engine.frame(1.f / 60, {});
        for (int lot = 0; lot < kCityLots; ++lot) {
            auto t0 = std::chrono::steady_clock::now();
            SaveSystem::SaveBuildings(cityBuildings().buildings);
            saveMax = std::max(saveMax, msSince(t0));
            t0 = std::chrono::steady_clock::now();
            lots().addBuilding(lot, true);
            g.engine.frame(1.f / 60, {});
            placeMax = std::max(placeMax, msSince(t0));
            for (int i = 0; i < 240; ++i) {
                t0 = std::chrono::steady_clock::now();
                g.engine.frame(1.f / 60, {});
                afterMax = std::max(afterMax, msSince(t0));
            }
        }
    }
    state.counters["save_max_ms"] = saveMax;
    state.counters["placing_frame_max_ms"] = placeMax;
    state.counters["later_frame_max_ms"] = afterMax;
}

}  // namespace

BENCHMARK(placementSave)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFrame)
    ->Args({10, 0})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(peakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
