// The frame that places a building on a city of ten 50,000-floor buildings (a 10.5 MB city
// file, read at start-up): the city is serialised inside the frame, and written, flushed
// and renamed by the file writer's worker while the frames go on. Each placement puts a
// 500-floor run on one lot (the tall building comes back there before the next one), so
// every save holds nine or ten tall buildings; the frame that places is timed, and so is
// the wait for the worker's write (which no frame waits for).
//
// The tall buildings are records only (not drawn): drawing 500,000 floors one object each
// is a matter of its own, and this measures what the save costs the frame.
//
//   build/rel/tovik_bench --benchmark_filter=placingFrame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "city/city_buildings.h"
#include "city/lots.h"
#include "content/game_setup.h"
#include "platform/camera.h"
#include "platform/durable_file_writer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/run_tower.h"
#include "saved/save_system.h"

namespace {

constexpr int kTallFloors = 50'000;
constexpr int kRunFloors = 500;
constexpr int kRounds = 4;  // placements on every lot, in turn

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

BuildingPtr tallBuilding(int lot, int styles) {
    auto b = std::make_shared<Building>();
    b->blocks = std::make_shared<FloorList>();
    b->blocks->items.reserve(kTallFloors);
    for (int i = 0; i < kTallFloors; ++i) b->blocks->add({5.6f / 0.3f - float(i % 7), 0.1f * float(i % 5)});
    b->pos = lot;
    b->style = styles > 0 ? lot % styles : 0;
    return b;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void placingFrame(benchmark::State& state) {
    std::vector<double> frames, placing, disk;
    for (auto _ : state) {
        eng::setLogToStderr(false);
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovik-bench-placement";
        std::filesystem::remove_all(dir);
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        eng::Engine engine;
        content::GameOptions o;
        o.dataDir = dir.string();
        o.seed = 7;
        o.memoryStore = true;
        std::string err;
        if (!content::setupGame(engine, o, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        for (int i = 0; i < 3; ++i) engine.frame(1.f / 60, {});
        const int styles = int(cityBuildings().textures.size());
        // The city a session starts on: saved by an earlier one, read at start-up.
        City tall{};
        for (int lot = 0; lot < kCityLots; ++lot) tall[size_t(lot)] = tallBuilding(lot, styles);
        SaveSystem::SaveBuildings(tall);
        SaveSystem::finishSaving();
        (void)eng::fileWriter().takeBuffer();  // a new process holds no memory of that save
        std::optional<City> loaded = SaveSystem::LoadBuildings(styles);
        if (!loaded) {
            state.SkipWithError("the tall city does not load");
            return;
        }
        cityBuildings().buildings = *loaded;
        runTower().floors = std::make_shared<FloorList>();
        for (int i = 0; i < kRunFloors; ++i)
            runTower().floors->add({14.f - 0.01f * float(i), 0.02f * float(i % 4)});

        for (int round = 0; round < kRounds; ++round) {
            for (int lot = 0; lot < kCityLots; ++lot) {
                auto t0 = std::chrono::steady_clock::now();
                lots().addBuilding(lot, true);  // the save is asked for here
                placing.push_back(msSince(t0));
                engine.frame(1.f / 60, {});
                frames.push_back(msSince(t0));

                t0 = std::chrono::steady_clock::now();
                SaveSystem::finishSaving();
                disk.push_back(msSince(t0));
                // The building rises; the next run is placed once it has.
                for (int i = 0; i < 30; ++i) engine.frame(1.f / 60, {});
                // Keep the tall one on this lot: the run's record replaced it.
                cityBuildings().buildings[size_t(lot)] = tallBuilding(lot, styles);
                lots().placed = false;
            }
        }
        std::filesystem::remove_all(dir);
    }
    state.counters["placing_frame_median_ms"] = median(frames);
    state.counters["placing_frame_max_ms"] =
        frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["place_call_median_ms"] = median(placing);
    state.counters["write_wait_median_ms"] = median(disk);
    state.counters["placements"] = double(frames.size());
}

}  // namespace

BENCHMARK(placingFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
