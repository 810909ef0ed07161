// tovik for the browser: the game on the web backend, one frame per animation frame of the
// page. Built only for the browser (CMake with emscripten's toolchain: scripts/web); the
// desktop program is main.cpp.
//
// The tovik_* functions at the end are the page's window into the game for the browser
// test (tests/web): where a button is, the count, the coins, the city, the notice, a
// frame-time probe.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/on_screen.h"
#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "city/lots.h"
#include "content/game_setup.h"
#include "content/state_dump.h"
#include "platform/camera.h"
#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/key_value_store.h"
#include "platform/notice.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/web/local_storage_store.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_files.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_picture.h"
#include "platform/web/web_player_files.h"
#include "run/beam_walk.h"
#include "run/cut_prediction.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "ui/shown.h"

// clang-format off
EM_JS(void, tovik_js_fatal, (const char* message), {
    var text = UTF8ToString(message);
    console.error('tovik: ' + text);
    if (typeof window.tovikFatal === 'function') window.tovikFatal(text);
});
// clang-format on

namespace {

// Frame times of the frames run since the probe was started, in milliseconds.
struct FrameProbe {
    bool on = false;
    bool flush = false;  // wait for the canvas to be rasterised inside the frame
    size_t limit = 0;
    std::vector<double> work;      // from the poll to the end of drawing
    std::vector<double> game;      // the engine's frame alone
    std::vector<double> interval;  // since the previous frame
    size_t whole = 0;              // frames drawn whole (not only where they changed)
};

struct WebApp {
    eng::Engine engine;
    eng::WebBackend backend;
    bool first = true;
    double last = 0;
    long frames = 0;
    long presses = 0;                       // frames in which the pointer went down
    long backgrounds = 0, foregrounds = 0;  // frames that told the game the page went away, came back
    FrameProbe probe;
};

WebApp* g_app = nullptr;

// One frame of the game. `now`: run at once (the page is going away), not paced to the
// animation frames.
void runFrame(WebApp& app, bool now) {
    const double start = app.backend.seconds();
    // Paced to the frame rate the game asks for, as on the desktop: on a screen that
    // refreshes faster, animation frames that come too soon are let go by. A hidden page
    // runs none (browsers stop its animation frames; a test's hidden page may not).
    const int rate = eng::Application::targetFrameRate;
    if (!now && (app.backend.pageHidden() || (!app.first && rate > 0 && start - app.last < 0.6 / rate)))
        return;
    eng::RawInput in = app.backend.poll();
    if (in.pointerDown) ++app.presses;
    if (in.focusLost || in.minimized) ++app.backgrounds;
    if (in.focusGained || in.restored) ++app.foregrounds;
    // The first frame has nothing to measure against, nor has the first after the page was
    // away (the engine caps long gaps, but the time away is no frame's).
    const float dt = app.first || in.restored ? 1.f / 60.f : float(start - app.last);
    app.first = false;
    app.last = start;
    eng::tellWebStorageFaults();
    app.engine.frame(dt, in);
    const double drawn = app.backend.seconds();
    app.backend.present(app.engine.drawList());
    ++app.frames;
    FrameProbe& p = app.probe;
    if (p.on) {
        if (p.flush) app.backend.flush();
        p.work.push_back((app.backend.seconds() - start) * 1000.0);
        p.game.push_back((drawn - start) * 1000.0);
        p.interval.push_back(double(dt) * 1000.0);
        if (app.backend.canvasDraw().lastStats().whole) ++p.whole;
        if (p.work.size() >= p.limit) p.on = false;
    }
}

void animationFrame(void* arg) { runFrame(*static_cast<WebApp*>(arg), false); }

// --- Buttons, as the headless driver finds them ----------------------------------------

// Calls f(object, rect on screen) for every shown UI button bound to op, canvases in
// drawing order.
template <class F>
void eachShownButton(const std::string& op, F f) {
    eng::Scene* s = eng::Scene::current();
    if (!s) return;
    std::vector<eng::Canvas*> cs = s->canvases();
    std::stable_sort(cs.begin(), cs.end(),
                     [](eng::Canvas* a, eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    auto walk = [&](auto& self, eng::GameObject* o) -> void {
        if (!o->activeSelf()) return;
        auto* b = o->getComponent<eng::Button>();
        auto* rt = o->getComponent<eng::RectTransform>();
        if (b && rt && b->enabled() && b->operation() == op) {
            eng::Rect r = app::onScreen(rt->screenRect());
            if (r.w > 0 && r.h > 0) f(o, r);
        }
        for (eng::GameObject* ch : o->children()) self(self, ch);
    };
    for (eng::Canvas* c : cs)
        if (c->gameObject() && c->isActiveAndEnabled()) walk(walk, c->gameObject());
}

}  // namespace

int main() {
    g_app = new WebApp;  // lives as long as the page
    std::string error;
    if (!g_app->backend.init(0, 0, error)) {
        tovik_js_fatal(error.c_str());
        return 1;
    }
    eng::installWebDataDirPersister();
    eng::installWebPlayerFiles();
    eng::installWebPictures();
    eng::installWebHaptics();
    content::GameOptions options;
    options.dataDir = eng::webDataDir();
    options.store = std::make_shared<eng::LocalStorageStore>();
    // The log is kept beside the city file but only for this visit.
    std::remove((options.dataDir + "/tovik.log").c_str());
    if (!content::setupGame(g_app->engine, options, error)) {
        tovik_js_fatal(error.c_str());
        return 1;
    }
    emscripten_set_main_loop_arg(animationFrame, g_app, 0, 1);
    return 0;
}

// --- The page's window into the game (tests/web) ---------------------------------------

extern "C" {

// Runs the frames that take the input waiting now (the page calls it as it goes away, when
// no animation frame will come to tell the game).
EMSCRIPTEN_KEEPALIVE void tovik_frame_now() {
    if (!g_app || g_app->first) return;
    for (int i = 0; i < 4; ++i) {
        runFrame(*g_app, true);
        if (!g_app->backend.inputPending()) break;
    }
}

EMSCRIPTEN_KEEPALIVE long tovik_frames() { return g_app ? g_app->frames : 0; }
// Frames that told the game the page went away (foreground 0) or came back (1).
EMSCRIPTEN_KEEPALIVE long tovik_app_state_changes(int foreground) {
    return !g_app ? 0 : foreground ? g_app->foregrounds : g_app->backgrounds;
}
// Presses of the pointer the game has seen.
EMSCRIPTEN_KEEPALIVE long tovik_presses() { return g_app ? g_app->presses : 0; }
// 1 if a UI element that takes the pointer is at the point (canvas pixels).
EMSCRIPTEN_KEEPALIVE int tovik_ui_at(float x, float y) { return eng::uiHitTest({x, y}) ? 1 : 0; }

// The rectangle (canvas pixels: x, y, width, height into out) of the shown button bound to
// the operation that takes a tap at its centre (the first shown one if something covers
// all of them); 0 if none is shown.
EMSCRIPTEN_KEEPALIVE int tovik_button_rect(const char* op, float* out) {
    if (!TOVIK_EXPECT(op && out,
                      std::string("the page passed no ") + (op ? "place for the rectangle" : "operation")))
        return 0;
    const eng::Rect* pick = nullptr;
    std::vector<std::pair<eng::GameObject*, eng::Rect>> found;
    eachShownButton(op, [&](eng::GameObject* o, eng::Rect r) { found.push_back({o, r}); });
    for (auto& [o, r] : found) {
        eng::GameObject* hit = eng::uiHitTest({r.x + r.w / 2, r.y + r.h / 2});
        if (hit && eng::pointerHandlerFor(hit) == o) {
            pick = &r;
            break;
        }
    }
    if (!pick && !found.empty()) pick = &found.front().second;
    if (!pick) return 0;
    out[0] = pick->x;
    out[1] = pick->y;
    out[2] = pick->w;
    out[3] = pick->h;
    return 1;
}

// Where the shown object of that name is (canvas pixels into out[0..1]): the centre of a UI
// element, or a world object's position through the main camera; 0 if it is hidden, missing
// or off screen.
EMSCRIPTEN_KEEPALIVE int tovik_object_point(const char* name, float* out) {
    if (!TOVIK_EXPECT(name && out,
                      std::string("the page passed no ") + (name ? "place for the point" : "name")))
        return 0;
    eng::Scene* s = eng::Scene::current();
    eng::GameObject* o = s ? s->find(name) : nullptr;
    if (!o || !o->activeInHierarchy()) return 0;
    eng::Vec2 at;
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        const eng::Rect r = rt->screenRect();
        at = {r.x + r.w / 2, r.y + r.h / 2};
    } else if (eng::Camera* cam = eng::Camera::main()) {
        at = cam->worldToScreen(o->transform().position());
    } else {
        return 0;
    }
    if (!(at.x >= 0 && at.y >= 0 && at.x < float(eng::Screen::width) && at.y < float(eng::Screen::height)))
        return 0;
    out[0] = at.x;
    out[1] = at.y;
    return 1;
}

// The floor count of the run (the height readout's number).
EMSCRIPTEN_KEEPALIVE int tovik_count() { return controllerPresent() ? runTower().countNumber : -1; }
// Floor records of the run.
EMSCRIPTEN_KEEPALIVE int tovik_floors() {
    return controllerPresent() && runTower().floors ? int(runTower().floors->size()) : -1;
}
EMSCRIPTEN_KEEPALIVE int tovik_money() { return eng::store().getInt(keys::money); }
EMSCRIPTEN_KEEPALIVE int tovik_high_score() { return eng::store().getInt(keys::highScore); }
// Lots of the city with a building on them.
EMSCRIPTEN_KEEPALIVE int tovik_city_buildings() {
    if (!controllerPresent()) return -1;
    return int(std::count_if(cityBuildings().buildings.begin(), cityBuildings().buildings.end(),
                             [](const BuildingPtr& b) { return b != nullptr; }));
}

// The message the notice shows now ("" for none; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* tovik_notice() {
    static std::string text;
    text = eng::Notice::current();
    return text.c_str();
}
// The question of the dialog that asks before a city file replaces the city, while it is
// shown ("" otherwise; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* tovik_import_question() {
    static std::string text;
    text = controllerPresent() && isShown(citySharing().importDialog) && citySharing().importText
               ? citySharing().importText->text()
               : "";
    return text.c_str();
}

// The game's state as --state writes it under "game" (JSON; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* tovik_state() {
    static std::string text;
    if (!g_app) return "{}";
    nlohmann::json game = content::gameState(g_app->engine);
    // What the notice tells the player, as the headless driver's --state gives it.
    const std::string now = eng::Notice::current();
    game["notice"] = {{"showing", now.empty() ? nlohmann::json(nullptr) : nlohmann::json(now)},
                      {"waiting", eng::Notice::waiting()},
                      {"shown", eng::Notice::shown()}};
    text = game.dump();
    return text.c_str();
}

// How far (world units) the drill is from the end of the beam the hero walks to, when a
// tap now would cut; -1 when it would not (no run, rising, falling, over).
EMSCRIPTEN_KEEPALIVE float tovik_cut_distance() {
    if (!controllerPresent() || !beamWalk().drill || !beamWalk().leftBoundary || !beamWalk().rightBoundary ||
        !tapWouldCut())
        return -1;
    return drillToBeamEnd();
}

// 1 while the first-move hint holds the hero until the player's first cut.
EMSCRIPTEN_KEEPALIVE int tovik_first_move_hint() {
    return controllerPresent() && firstMoveHint().firstMove && isShown(firstMoveHint().firstMoveText) ? 1 : 0;
}

// Places the run's building on an empty lot, as a tap on that lot does once the city view
// offers the lots (for when the lots cannot be tapped). 1: the lot holds a building now; 0: it does not
// (placement did nothing); -1: not now (no finished run, already placed, bad or taken lot).
EMSCRIPTEN_KEEPALIVE int tovik_place_building(int lot) {
    if (!controllerPresent() || !runPhase().built || lots().placed || lot < 0 || lot >= kCityLots ||
        lots().checkForBuilding(lot))
        return -1;
    lots().addBuilding(lot, false);
    return cityBuildings().buildings[size_t(lot)] ? 1 : 0;
}

// Frame-time probe: records the next `frames` frames; with flush, each frame also waits for
// the canvas to be rasterised, so the drawing's whole cost is inside the frame.
EMSCRIPTEN_KEEPALIVE void tovik_probe_start(int frames, int flush) {
    if (!g_app) return;
    FrameProbe& p = g_app->probe;
    p = FrameProbe{};
    p.on = frames > 0;
    p.flush = flush != 0;
    p.limit = size_t(std::max(frames, 0));
    p.work.reserve(p.limit);
    p.interval.reserve(p.limit);
    p.game.reserve(p.limit);
}
EMSCRIPTEN_KEEPALIVE int tovik_probe_frames() { return g_app ? int(g_app->probe.work.size()) : 0; }
// A percentile (50: the median) of the recorded frames in ms: which 0 = work per frame,
// 1 = time between frames, 2 = the engine's part of the work (the rest is drawing).
EMSCRIPTEN_KEEPALIVE double tovik_probe_percentile(int which, double pct) {
    if (!g_app) return -1;
    const FrameProbe& p = g_app->probe;
    std::vector<double> v = which == 0 ? p.work : which == 1 ? p.interval : p.game;
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    // Between the two nearest ranks, so that the 50th of an even count is the mean of the middle two.
    const double rank = std::clamp(pct, 0.0, 100.0) / 100.0 * double(v.size() - 1);
    const size_t lo = size_t(rank), hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}
// The share (0..1) of the recorded frames that took longer than ms (which as above).
EMSCRIPTEN_KEEPALIVE double tovik_probe_share_over(int which, double ms) {
    if (!g_app) return -1;
    const FrameProbe& p = g_app->probe;
    const std::vector<double>& v = which == 0 ? p.work : which == 1 ? p.interval : p.game;
    if (v.empty()) return -1;
    return double(std::count_if(v.begin(), v.end(), [ms](double t) { return t > ms; })) / double(v.size());
}
// The share (0..1) of the recorded frames that were drawn whole.
EMSCRIPTEN_KEEPALIVE double tovik_probe_whole_share() {
    if (!g_app || g_app->probe.work.empty()) return -1;
    return double(g_app->probe.whole) / double(g_app->probe.work.size());
}
// What the canvas drawing did in the last frame: which 0 = items, 1 = commands sent,
// 2 = regions drawn again, 3 = 1 if drawn whole, 4 = images held, 5 = pixels of coloured copies.
EMSCRIPTEN_KEEPALIVE int tovik_draw_stat(int which) {
    if (!g_app) return -1;
    const eng::CanvasDraw& d = g_app->backend.canvasDraw();
    const eng::CanvasDraw::Stats& s = d.lastStats();
    switch (which) {
        case 0:
            return int(s.items);
        case 1:
            return int(s.drawn);
        case 2:
            return int(s.regions);
        case 3:
            return s.whole ? 1 : 0;
        case 4:
            return int(d.cachedImages());
        case 5:
            return int(d.tintedPixels());
        default:
            return -1;
    }
}
// Draws the last frame's list again: whole, or (whole = 0) only where it changed, which is nowhere.
EMSCRIPTEN_KEEPALIVE void tovik_redraw(int whole) {
    if (g_app) g_app->backend.redraw(g_app->engine.drawList(), whole != 0);
}

}  // extern "C"
