#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "city/building_assembly.h"
#include "city/building_placer.h"
#include "city/lots.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite_strip.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace citytest {

inline BuildingPtr makeBuilding(int lot, int style, int floors, float size = 15.f) {
    auto b = std::make_shared<Building>();
    b->blocks = std::make_shared<FloorList>();
    for (int i = 0; i < floors; ++i) b->blocks->add({size - 0.1f * float(i % 5), 0.1f * float(i % 3) - 0.1f});
    b->pos = lot;
    b->style = style;
    return b;
}

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The real scene, with helpers to end a run, open the city and work its lots and arrows.
class CityFixture : public GameFixture {
protected:
    void SetUp() override {
        eng::setLogSink([this](const std::string& l) { logLines.push_back(l); });
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        eng::setLogSink(nullptr);
        eng::setDataDir("");
    }

    // Saves a city into the data directory, then boots on it.
    void bootWith(const City& city) {
        eng::setDataDir(dir.string());
        SaveSystem::SaveBuildings(city);
        boot();
    }

    // Plays a run that ends with `floors` floor records and `floors` - 1 counted floors
    // (the last record is the beam he fell from), up to the game-over panel.
    void endRun(int floors) {
        skipFirstMoveHint();
        press("startGame");
        walkOff();
        for (int i = 1; i < floors; ++i)
            runTower().floors->add({14.f - 0.05f * float(i), 0.02f * float(i % 4)});
        runTower().countNumber = floors - 1;
        untilGameOver();
    }

    eng::GameObject* lot(int k) { return engine->scene().findAny("Lot" + std::to_string(k)); }
    buildingPlacer* placer(int k) { return lot(k)->getComponent<buildingPlacer>(); }

    // Taps lot k where the camera shows it.
    void tapLot(int k) {
        eng::Vec2 p = eng::Camera::main()->worldToScreen(lot(k)->transform().position());
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= float(eng::Screen::width) &&
                    p.y <= float(eng::Screen::height))
            << "lot " << k << " is off screen";
        tapAt(p);
    }
    // A press and release on lot k wherever it is, as the engine delivers them.
    void clickLot(int k) {
        placer(k)->onPointerDown();
        placer(k)->onPointerDrag();
        placer(k)->onPointerClick();
    }

    // Rests the pointer on a shown arrow and holds it for `frames` frames, then lets go.
    void holdArrow(eng::GameObject* arrow, int frames) {
        ASSERT_TRUE(isShown(arrow));
        eng::Rect r = arrow->getComponent<eng::RectTransform>()->screenRect();
        pointer = {r.x + r.w / 2, r.y + r.h / 2};
        for (int i = 0; i < frames; ++i) {
            eng::RawInput in;
            in.pointerDown = i == 0;
            in.pointerHeld = true;
            frame(in);
        }
        eng::RawInput up;
        up.pointerUp = true;
        frame(up);
        pointer = {0, 0};
        step();
    }

    // Steps until neither building of a placement moves any more.
    void untilSettled() {
        for (int i = 0; i < 5000 && (lots().buildingPart > 0 || lots().removingPart > 0); ++i) step();
        ASSERT_LE(lots().buildingPart, 0.f);
        ASSERT_LE(lots().removingPart, 0.f);
        step();
    }

    std::vector<std::string> sounds() { return takePlayedSounds(); }
    eng::Vec3 camPos() { return eng::Camera::main()->transform().position(); }
    // The city file, once the saves under way are written.
    std::filesystem::path saveFile() const {
        SaveSystem::finishSaving();
        return dir / "buildings.fun";
    }
    int diamonds() { return store().getInt(keys::diamonds); }

    // A floor of a drawn building as it is drawn: where, its slice of the facade, its scale,
    // and the sorting order and texture of the strip it is drawn in.
    struct Floor {
        eng::Vec3 position;
        eng::Rect rect;
        eng::Vec2 scale;
        int order = 0;
        eng::TexturePtr texture;
    };
    // The floors of a drawn building, from the ground up.
    std::vector<Floor> pieces(eng::GameObject* root) {
        std::vector<Floor> out;
        for (auto* c : root->children())
            if (auto* strip = c->getComponent<eng::SpriteStrip>())
                for (size_t i = 0; i < strip->size(); ++i) {
                    const eng::Affine m = strip->pieceMatrix(i);
                    out.push_back({{m.tx, m.ty, m.tz},
                                   strip->piece(i).rect,
                                   strip->piece(i).scale,
                                   strip->sortingOrder,
                                   strip->texture()});
                }
        return out;
    }
    eng::GameObject* roofOf(eng::GameObject* root) {
        for (auto* c : root->children())
            if (c->name().rfind("roof", 0) == 0) return c;
        return nullptr;
    }

    std::vector<std::string> logLines;
};

}  // namespace citytest
