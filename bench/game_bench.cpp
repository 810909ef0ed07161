// The whole game's frame, headless: every component's step, physics, cull and the draw
// list, with a tall tower and a full city, against the same with a short tower.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/time.h"
#include "run/player_manager.h"
#include "saved/save_system.h"

namespace {

// One perfect cut at the end he walks to, then straight to his new height, without
// waiting for the walk and the rise.
void cutOnce(PlayerManager& pm) {
    auto hp = pm.heroPosition();
    float drillOffset = pm.drill->transform().position().x - hp.x;
    float endX = pm.myBool ? pm.rightBoundary->transform().position().x - pm.perfectCriteria * 0.5f
                           : pm.leftBoundary->transform().position().x + pm.perfectCriteria * 0.5f;
    pm.transform().setPosition({endX - drillOffset, hp.y, hp.z});
    pm.cutStep();
    hp = pm.heroPosition();
    float rise = pm.targetHeight - hp.y;
    pm.transform().setPosition({hp.x, pm.targetHeight, hp.z});
    if (auto* cam = eng::Camera::main()) cam->transform().translate({0, rise, 0});
    pm.rowSnapStep();
    pm.blocksNum = 1;  // one floor per cut keeps the count equal to the floors
    pm.perfectStrike = 0;
}

// Lays `floors` rows the way cuts do.
void buildTower(PlayerManager& pm, int floors) {
    pm.firstMove = false;
    pm.startGame();
    for (int i = 0; i < floors; ++i) cutOnce(pm);
}

// Ten lots of `floors` floors each.
void buildCity(PlayerManager& pm, int floors) {
    for (int lot = 0; lot < kCityLots; ++lot) {
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        for (int i = 0; i < floors; ++i) b->blocks->add({5.6f / 0.3f - float(i % 7), 0.1f * float(i % 5)});
        b->pos = lot;
        b->style = int(pm.textures.empty() ? 0 : lot % int(pm.textures.size()));
        pm.buildings[size_t(lot)] = b;
        if (!pm.textures.empty()) pm.BuildABuilding(b, false, -1);
    }
}

// A data folder removed after the engine that uses it has stopped (its job pool writes
// into the folder's asset cache until then).
struct ScratchDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "tovik-bench";
    ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Game {
    ScratchDir scratch;
    std::filesystem::path dir = scratch.path;
    eng::Engine engine;
    Game() {
        eng::setLogToStderr(false);
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        content::GameOptions o;
        o.dataDir = dir.string();
        o.seed = 7;
        o.memoryStore = true;
        std::string err;
        if (!content::setupGame(engine, o, err)) std::abort();
        for (int i = 0; i < 3; ++i) engine.frame(1.f / 60, {});
    }
};

void wholeFrame(benchmark::State& state) {
    Game g;
    PlayerManager& pm = *PlayerManager::instance;
    buildCity(pm, int(state.range(1)));
    buildTower(pm, int(state.range(0)));
    for (int i = 0; i < 10; ++i) g.engine.frame(1.f / 60, {});
    // The frames of a run in play: he keeps cutting (between timed frames), so the camera
    // stays at the top of the tower instead of drawing back over the whole of it after a fall.
    const int startFloors = pm.countNumber;
    const eng::Bounds startView = eng::Camera::main()->viewBounds();
    int sinceCut = 0;
    for (auto _ : state) {
        if (++sinceCut == 20) {
            sinceCut = 0;
            state.PauseTiming();
            cutOnce(pm);
            state.ResumeTiming();
        }
        g.engine.frame(1.f / 60, {});
        benchmark::DoNotOptimize(g.engine.drawList().items.size());
    }
    const eng::Bounds endView = eng::Camera::main()->viewBounds();
    if (endView.maxY - endView.minY > 1.5f * (startView.maxY - startView.minY))
        state.SkipWithError("the view drew back: the run ended during the measurement");
    state.counters["floors"] = double(pm.countNumber);
    state.counters["cuts"] = double(pm.countNumber - startFloors);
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
        PlayerManager& pm = *PlayerManager::instance;
        buildCity(pm, 1000);
        buildTower(pm, 10000);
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
        PlayerManager& pm = *PlayerManager::instance;
        buildCity(pm, 500);
        buildTower(pm, 500);
        for (int i = 0; i < 10; ++i) g.engine.frame(1.f / 60, {});
        for (int lot = 0; lot < kCityLots; ++lot) {
            auto t0 = std::chrono::steady_clock::now();
            SaveSystem::SaveBuildings(pm.buildings);
            saveMax = std::max(saveMax, msSince(t0));
            t0 = std::chrono::steady_clock::now();
            pm.addBuilding(lot, true);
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
