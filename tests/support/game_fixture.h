#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_setup.h"
#include "platform/ad_network.h"
#include "platform/audio_source.h"
#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/data_dir.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

// Boots the real scene headless: in-memory store, a temporary data directory, a fixed
// seed; steps frames and taps like a player.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void boot(int width = 1080, int height = 1920, float frameTime = 1.f / 60) {
        dt = frameTime;
        if (dir.empty()) {
            dir = std::filesystem::temp_directory_path() /
                  ("tovik-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
            std::filesystem::create_directories(dir);
        }
        eng::setLogToStderr(false);
        eng::Screen::width = width;
        eng::Screen::height = height;
        // A new engine starts from a fresh context (clock, input, bindings, store) and a
        // fresh ad network.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        content::GameOptions opt;
        opt.dataDir = dir.string();
        opt.seed = 1234;
        opt.headless = true;
        opt.memoryStore = keepStore ? false : true;
        opt.sceneFile = sceneFile;
        // A quick ad network: ads load at once and last half a second.
        eng::ads::NetworkSettings ads;
        ads.initDelay = 0;
        ads.loadDelay = 0;
        ads.adSeconds = 0.5;
        opt.adNetwork = adNetwork ? *adNetwork : ads;
        std::string err;
        ASSERT_TRUE(content::setupGame(*engine, opt, err)) << err;
        step(2);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) frame({});
    }
    // Every frame goes through here (a test that checks something after each one hooks in).
    virtual void frame(eng::RawInput in) {
        in.pointer = pointer;
        engine->frame(dt, in);
    }
    // Pointer down this frame, up the next, at a screen point (default: the centre).
    void tapAt(eng::Vec2 p) {
        pointer = p;
        eng::RawInput down;
        down.pointerDown = down.pointerHeld = true;
        frame(down);
        eng::RawInput up;
        up.pointerUp = true;
        frame(up);
    }
    void tap() { tapAt({float(eng::Screen::width) / 2, float(eng::Screen::height) / 2}); }
    // Taps the shown button bound to an operation.
    void press(const std::string& op) {
        eng::Button* b = shownButton(op);
        ASSERT_NE(b, nullptr) << "no shown button for " << op;
        auto* rt = b->gameObject()->getComponent<eng::RectTransform>();
        eng::Rect r = rt->screenRect();
        tapAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    eng::Button* shownButton(const std::string& op) {
        for (eng::Canvas* c : engine->scene().canvases()) {
            eng::Button* found = findButton(c->gameObject(), op);
            if (found) return found;
        }
        return nullptr;
    }

    // Steps until the drill will be within d of the beam end ahead when the cut is judged
    // (after the walk of the tap's frame), with the rise over, then taps.
    void cut(float d);
    // The same just inside the perfect-cut distance.
    void cutPerfect();
    // Walks until the hero steps off the beam.
    void walkOff();
    void untilGameOver();
    // What a test reads of the run, taken when asked: the run's flags, its floors, the
    // hero's position and the full-screen view that shows. Tests that only read these need
    // none of the controller's headers.
    struct RunState {
        bool started, ready, firstStart, isFalling, built, saved, myBool;
        int countNumber;  // floors of the run
        eng::Vec3 hero;   // the hero's position
        bool cityPanelShown, shopPanelShown, gameOverPanelShown;
    };
    RunState runState() const;
    // The first-move hint off, as after a first play: a run walks at once.
    void skipFirstMoveHint();
    // The names of the sounds played since the last call, in order.
    std::vector<std::string> takePlayedSounds();

    // Steps while a shown ad plays to its end (or closes it early when skip is set), then
    // lets its events reach the game.
    void watchAd(bool skip = false) {
        for (int i = 0; i < 30 && !eng::ads::MobileAds::overlayShown(); ++i) step();
        ASSERT_TRUE(eng::ads::MobileAds::overlayShown()) << "no ad was shown";
        if (skip) eng::ads::MobileAds::closeOverlay();
        for (int i = 0; i < 600 && eng::ads::MobileAds::overlayShown(); ++i) step();
        step(3);
    }

    eng::KeyValueStore& store() { return eng::store(); }

    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dir;
    eng::Vec2 pointer{540, 960};
    float dt = 1.f / 60;
    bool keepStore = false;
    std::string sceneFile;                               // set before boot() to play another scene.json
    std::optional<eng::ads::NetworkSettings> adNetwork;  // set before boot() to force ad paths

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    static eng::Button* findButton(eng::GameObject* o, const std::string& op) {
        if (!o->activeSelf()) return nullptr;
        if (auto* b = o->getComponent<eng::Button>(); b && b->operation() == op) return b;
        for (auto* ch : o->children())
            if (auto* b = findButton(ch, op)) return b;
        return nullptr;
    }
};
