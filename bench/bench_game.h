#pragma once
// The real game set up for benchmarks: a fresh data folder, an in-memory store, a fixed
// seed, a 1080 x 1920 screen; and the quick ways to a tall tower and a full city.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "city/city_buildings.h"
#include "content/game_setup.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bench {

// One perfect cut at the end he walks to, then straight to his new height, without
// waiting for the walk and the rise (bench/bench_game.cpp).
void cutOnce();
// Lays `floors` rows the way cuts do.
void buildTower(int floors);

// The floors of a building as a run of that height leaves them: widths and centres vary.
inline std::shared_ptr<FloorList> floorsOf(int floors) {
    auto list = std::make_shared<FloorList>();
    list->items.reserve(size_t(floors));
    for (int i = 0; i < floors; ++i) list->add({5.6f / 0.3f - float(i % 7), 0.1f * float(i % 5)});
    return list;
}

// Ten lots of `floors` floors each, drawn.
inline void buildCity(int floors) {
    for (int lot = 0; lot < kCityLots; ++lot) {
        auto b = std::make_shared<Building>();
        b->blocks = floorsOf(floors);
        b->pos = lot;
        b->style = int(cityBuildings().textures.empty() ? 0 : lot % int(cityBuildings().textures.size()));
        cityBuildings().buildings[size_t(lot)] = b;
        if (!cityBuildings().textures.empty()) cityBuildings().BuildABuilding(b, false, -1);
    }
}

// A data folder removed after the engine that uses it has stopped (its job pool writes
// into the folder's asset cache until then).
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const char* name) : path(std::filesystem::temp_directory_path() / name) {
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
    explicit Game(const char* name = "tovik-bench") : scratch(name) {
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
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60, {});
    }
};

}  // namespace bench
