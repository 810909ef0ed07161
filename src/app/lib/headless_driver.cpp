/*
 * Drives the game without a window: input is made up frame by frame, handed to a headless backend
 * and played into the engine. runHeadless checks the script, takes the data folder and sets the
 * game up, then runs either the autoplay loop or runFrames, and writes the screenshot and state
 * file last. In runFrames a ScriptRunner turns each command into the pointer or focus input of the
 * next frame; it finds its targets through buttonPoint and objectPoint, which look at the scene as
 * it stands at that moment. The runner keeps the pointer's position and whether it is down between
 * commands, so a press left open is released by a later frame.
 */
#include "app/lib/headless_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/lib/data_folder.h"
#include "app/lib/error_line.h"
#include "app/lib/on_screen.h"
#include "content/auto_player.h"
#include "content/game_setup.h"
#include "content/state_dump.h"
#include "platform/camera.h"
#include "platform/durable_file_writer.h"
#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/notice.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "saved/save_system.h"
#include "ui/modal_stack.h"

namespace app {

namespace {

using eng::Vec2;

// onScreen gives a width or height of zero or less for a rectangle wholly outside, so both must be
// positive.
bool visible(const eng::Rect& r) { return r.w > 0 && r.h > 0; }
Vec2 centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Canvases of equal sortingOrder keep the scene's own order, which is why the sort is stable.
// Empty when there is no current scene.
std::vector<eng::Canvas*> canvasesInOrder() {
    eng::Scene* s = eng::Scene::current();
    if (!s) return {};
    std::vector<eng::Canvas*> cs = s->canvases();
    std::stable_sort(cs.begin(), cs.end(),
                     [](eng::Canvas* a, eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return cs;
}

// Without arg any button of the operation matches, whatever its argument; with one, a button that
// has no argument does not match.
bool boundTo(const eng::Button* b, const std::string& op, std::optional<int> arg) {
    return b->operation() == op && (!arg || b->argument() == arg);
}

// Calls f(object, button, shownNow) for every UI object with a button bound to an
// operation, hidden ones included, canvases in drawing order.
template <class F>
void eachUiButton(F f) {
    // The lambda takes itself as `self` so that it can recurse. `shown` is narrowed on the way
    // down: below an inactive object everything counts as hidden, but is still visited, because
    // buttonPoint wants to name hidden buttons too.
    auto walk = [&](auto& self, eng::GameObject* o, bool shown) -> void {
        shown = shown && o->activeSelf();
        auto* b = o->getComponent<eng::Button>();
        if (b && !b->operation().empty() && o->getComponent<eng::RectTransform>())
            f(o, b, shown && b->enabled());
        for (eng::GameObject* ch : o->children())
            if (!ch->getComponent<eng::Canvas>())
                self(self, ch, shown);  // a canvas inside is walked on its own
    };
    for (eng::Canvas* c : canvasesInOrder())
        if (c->gameObject()) walk(walk, c->gameObject(), c->isActiveAndEnabled());
}

// The corners may come out in either order on screen, so the smaller coordinate and the absolute
// difference are used: corners (10, 300) and (50, 200) give x 10, y 200, w 40, h 100.
eng::Rect worldToScreenRect(const eng::Bounds& b, const eng::Camera& cam) {
    Vec2 tl = cam.worldToScreen({b.minX, b.maxY, 0});
    Vec2 br = cam.worldToScreen({b.maxX, b.minY, 0});
    return {std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y)};
}

// What takes the pointer over a covered button: the modal layer on top when the button lies
// under its dimmer, else the top-level UI object that the tap lands on.
std::string coverOf(eng::GameObject* button, eng::GameObject* hit) {
    if (ModalLayer* layer = ModalStack::covering(button)) return layer->gameObject()->name();
    // Climbs from the object hit to the one directly under a canvas, so the message names a whole
    // panel and not a label inside it. With no hit at all the name is "something".
    eng::GameObject* o = hit;
    while (o && o->parent() && !o->parent()->getComponent<eng::Canvas>()) o = o->parent();
    return o ? o->name() : "something";
}

// The command as its line wrote it, quoted for a message.
std::string describe(const ScriptCommand& c) {
    std::string s;
    // Words are joined by single spaces, so wider gaps in the script line do not show in the
    // message.
    for (const std::string& w : c.words) s += (s.empty() ? "" : " ") + w;
    return eng::quoted(s, 60);
}

}  // namespace

// Collects in two passes, UI first and then the world, and the order matters: buttonPoint takes
// the first button that is free.
std::vector<ShownButton> shownButtons() {
    std::vector<ShownButton> out;
    eachUiButton([&](eng::GameObject* o, eng::Button* b, bool shown) {
        if (!shown) return;
        eng::Rect r = onScreen(o->getComponent<eng::RectTransform>()->screenRect());
        // The centre is that of the clipped part. A button from x = -40 to 60 is cut to 0 to 60
        // and tapped at x = 30, where its full rectangle would give 10.
        if (visible(r)) out.push_back({o, b, centre(r)});
    });
    // Buttons in the world take the pointer through a collider.
    if (eng::Camera* cam = eng::Camera::main()) {
        for (eng::BoxCollider2D* c : eng::Physics2D::colliders()) {
            if (!c->isActiveAndEnabled()) continue;
            // The handler can be another object than the one with the collider, so its button and
            // its own activity are checked separately from the collider's.
            eng::GameObject* o = eng::pointerHandlerFor(c->gameObject());
            auto* b = o ? o->getComponent<eng::Button>() : nullptr;
            if (!b || !b->enabled() || b->operation().empty() || !o->activeInHierarchy()) continue;
            // An object can come up again through a second collider, or already be in the list
            // from the UI pass; it is listed once, with the first point found.
            if (std::any_of(out.begin(), out.end(), [&](const ShownButton& s) { return s.object == o; }))
                continue;
            eng::Rect r = onScreen(worldToScreenRect(c->worldBounds(), *cam));
            if (visible(r)) out.push_back({o, b, centre(r)});
        }
    }
    return out;
}

// Sets `at` only on success and `why` only on failure. The scan stops at the first uncovered
// match, so a covered button earlier in the list does not fail the command while a later one is
// free.
bool buttonPoint(const std::string& op, std::optional<int> arg, Vec2& at, std::string& why) {
    std::vector<ShownButton> all = shownButtons();
    // Points into `all`, which must not grow or be reordered while this is in use.
    const ShownButton* first = nullptr;
    eng::GameObject* firstCover = nullptr;
    for (const ShownButton& s : all) {
        if (!boundTo(s.button, op, arg)) continue;
        // Nothing else takes the pointer at its centre.
        eng::GameObject* hit = eng::uiHitTest(s.centre);
        eng::GameObject* handler = hit ? eng::pointerHandlerFor(hit) : nullptr;
        bool isUi = s.object->getComponent<eng::RectTransform>() != nullptr;
        // A UI button passes when the hit resolves to the button's own object, so a hit on a child
        // that it handles counts. A world button passes only when no UI lies at the point at all.
        if ((isUi && handler == s.object) || (!isUi && !hit)) {
            at = s.centre;
            return true;
        }
        if (!first) {
            first = &s;
            firstCover = hit;
        }
    }
    if (first) {
        // A tap there would land on what lies over it.
        why = "the button bound to it, '" + first->object->name() + "', is covered by '" +
              coverOf(first->object, firstCover) + "'";
        return false;
    }
    // Say why: hidden, off screen, or nothing bound to it.
    std::string hidden, offScreen;
    // Reached when shownButtons had no match. A UI button that is shown here yet was missing there
    // can only have failed the on-screen test, so it goes under offScreen. World buttons are not
    // walked, so a hidden one ends in the last message.
    eachUiButton([&](eng::GameObject* o, eng::Button* b, bool shown) {
        if (!boundTo(b, op, arg)) return;
        std::string& list = shown ? offScreen : hidden;
        // The first match of each kind gives the name, and a hidden one is reported before one off
        // screen.
        if (list.empty()) list = "'" + o->name() + "'";
    });
    if (!hidden.empty())
        why = "the button bound to it, " + hidden + ", is not shown";
    else if (!offScreen.empty())
        why = "the button bound to it, " + offScreen + ", is off screen";
    else
        why = "no shown button is bound to it";
    return false;
}

// Unlike buttonPoint, this does not check what lies over the object: the tap goes to its point and
// lands on whatever takes the pointer there.
bool objectPoint(eng::Scene& scene, const std::string& name, Vec2& at, std::string& why) {
    eng::GameObject* o = scene.find(name);
    if (!o) {
        // An object that findAny sees but find does not exists without being shown, which gets its
        // own message so that a misspelt name can be told apart.
        why = scene.findAny(name) ? eng::quoted(name) + " is not shown"
                                  : "there is no object named " + eng::quoted(name);
        return false;
    }
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        eng::Canvas* canvas = nullptr;
        // Finds the nearest canvas, starting with the object itself. An element without a canvas
        // above it skips the check and is judged by its rectangle alone.
        for (eng::GameObject* p = o; p && !canvas; p = p->parent()) canvas = p->getComponent<eng::Canvas>();
        if (canvas && !canvas->isActiveAndEnabled()) {
            why = eng::quoted(name) + " is on a canvas that is not shown";
            return false;
        }
        eng::Rect r = onScreen(rt->screenRect());
        if (!visible(r)) {
            why = eng::quoted(name) + " is off screen";
            return false;
        }
        at = centre(r);
        return true;
    }
    eng::Camera* cam = eng::Camera::main();
    if (!cam) {
        why = "there is no camera to see " + eng::quoted(name) + " through";
        return false;
    }
    // A world object is reduced to its position, without regard to its size: if that point is
    // outside the screen the command fails, even when part of the object's picture would be
    // visible.
    Vec2 p = cam->worldToScreen(o->transform().position());
    if (!(p.x >= 0 && p.y >= 0 && p.x <= float(eng::Screen::width) && p.y <= float(eng::Screen::height))) {
        why = eng::quoted(name) + " is off screen (at " + std::to_string(int(p.x)) + ", " +
              std::to_string(int(p.y)) + ")";
        return false;
    }
    at = p;
    return true;
}

// Takes `game` by value because the notice is added to it before it is moved in. A `game` that is
// not a JSON object goes in unchanged, without a notice.
nlohmann::json stateJson(long frames, nlohmann::json game) {
    nlohmann::json j = nlohmann::json::object();
    j["frame"] = frames;
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : eng::store().all()) store[key] = value;
    j["store"] = std::move(store);
    nlohmann::json shown = nlohmann::json::array();
    for (const ShownButton& s : shownButtons()) {
        nlohmann::json b = nlohmann::json::object();
        b["name"] = s.object->name();
        b["op"] = s.button->operation();
        // "arg" is present for every button, null when it has none, so a reader can tell no
        // argument from the argument 0.
        if (auto a = s.button->argument())
            b["arg"] = *a;
        else
            b["arg"] = nullptr;
        shown.push_back(std::move(b));
    }
    j["shown"] = std::move(shown);
    // What the notice tells the player: the message on screen (null for none), those waiting,
    // and every one shown this session.
    if (game.is_object()) {
        const std::string now = eng::Notice::current();
        // The nested braces of name and value pairs make a JSON object here, not an array.
        game["notice"] = {{"showing", now.empty() ? nlohmann::json(nullptr) : nlohmann::json(now)},
                          {"waiting", eng::Notice::waiting()},
                          {"shown", eng::Notice::shown()}};
    }
    j["game"] = std::move(game);
    return j;
}

// --- ScriptRunner ------------------------------------------------------------------------

ScriptRunner::ScriptRunner(eng::Engine& engine, eng::HeadlessBackend& backend, const Script& script,
                           GameVerb gameVerb)
    : engine_(engine), backend_(backend), script_(script), gameVerb_(std::move(gameVerb)) {}

// Null once index_ has passed the last command; the loop in runInstant ends on that.
const ScriptCommand* ScriptRunner::current() const {
    return index_ < script_.commands.size() ? &script_.commands[index_] : nullptr;
}

// step_ and gameDone_ belong to one command and must be reset with the index, or the next command
// would start as if partly run.
void ScriptRunner::advance() {
    ++index_;
    step_ = 0;
    gameDone_ = false;
}

// Setting stopped_ makes the failure final: later calls to runInstant and next return it again,
// and the status and message stay for the caller to read.
ScriptRunner::Step ScriptRunner::fail(int status, const std::string& why) {
    status_ = status;
    message_ = why;
    stopped_ = Step::Fail;
    return Step::Fail;
}

// Sends pointerUp in one frame only: held_ is cleared here, so the idle frame after it has the
// pointer at rest. Since calling this changes the runner's state, its result must reach the engine
// or held_ must be put back.
eng::RawInput ScriptRunner::idleInput() {
    eng::RawInput in;
    in.pointer = pointer_;
    in.pointerUp = held_;  // a pointer left down is let go
    held_ = false;
    return in;
}

bool ScriptRunner::screenshot(const ScriptCommand& c, std::string& why) {
    return saveScreenshot(engine_, backend_, c.target, why);
}

namespace {
// The number of frames the pointer stays down; a tap is a hold of one frame.
int holdFrames(const ScriptCommand& c) {
    using V = ScriptCommand::Verb;
    return c.verb == V::Hold || c.verb == V::HoldAt ? c.frames : 1;
}
bool isPointerVerb(ScriptCommand::Verb v) {
    using V = ScriptCommand::Verb;
    return v == V::Tap || v == V::TapPoint || v == V::Press || v == V::Hold || v == V::TapAt ||
           v == V::HoldAt;
}
}  // namespace

// Passes over finished commands and runs the ones that need no frame, until one needs a frame or
// the script stops. A command is found finished only here, after its last frame has run, so a
// screenshot behind a tap shows the scene with the release already handled.
ScriptRunner::Step ScriptRunner::runInstant() {
    using V = ScriptCommand::Verb;
    if (!TOVIK_EXPECT(!stopped_, std::string("the script has stopped: it ") +
                                     (stopped_ == Step::Quit ? "quit" : "failed") + " at line " +
                                     std::to_string(current() ? current()->line : 0)))
        return *stopped_;
    while (const ScriptCommand* c = current()) {
        // The limits differ because a pointer verb needs one more frame for its release: 'wait 3'
        // ends at step_ 3, after three frames, while a hold of 3 frames ends at step_ 4. 'wait 0'
        // is finished at once and uses no frame.
        bool finished = (c->verb == V::Wait && step_ >= c->frames) ||
                        ((c->verb == V::Background || c->verb == V::Foreground) && step_ >= 1) ||
                        (isPointerVerb(c->verb) && step_ > holdFrames(*c)) ||
                        (c->verb == V::Game && gameDone_);
        if (finished) {
            advance();
        } else if (c->verb == V::Screenshot) {
            std::string why;
            if (!screenshot(*c, why))
                return fail(kExitFailed, "line " + std::to_string(c->line) +
                                             ": cannot write the screenshot " + eng::quoted(c->target, 200) +
                                             ": " + why);
            advance();
        } else if (c->verb == V::Quit) {
            // index_ stays on the quit command, so the misuse message above can still name its
            // line.
            stopped_ = Step::Quit;
            return Step::Quit;
        } else {
            return Step::Frame;  // a command that needs frames
        }
    }
    return Step::End;
}

ScriptRunner::Step ScriptRunner::next(eng::RawInput& in) {
    using V = ScriptCommand::Verb;
    // Goes round again only when a game verb lets go of its line without using a frame; every
    // other path returns.
    for (;;) {
        Step s = runInstant();
        if (s != Step::Frame) return s;
        const ScriptCommand& c = *current();
        const std::string where = "line " + std::to_string(c.line) + ": " + describe(c) + ": ";

        // step_ counts this frame before it has run, so the caller must run a frame for each
        // Step::Frame it gets.
        if (c.verb == V::Wait) {
            ++step_;
            in = idleInput();
            return Step::Frame;
        }

        if (c.verb == V::Background || c.verb == V::Foreground) {
            // One frame that brings the app's change, as the window's events would.
            ++step_;
            in = idleInput();
            const bool away = c.verb == V::Background;
            // Losing the focus and being minimised come in the same frame, and so do their
            // opposites.
            in.focusLost = in.minimized = away;
            in.focusGained = in.restored = !away;
            return Step::Frame;
        }

        if (isPointerVerb(c.verb)) {
            const int hold = holdFrames(c);
            // The target is looked up on the first step alone. The hold and the release stay at
            // that point even if the button moves, is hidden or gets covered meanwhile.
            if (step_ == 0) {
                std::string why;
                switch (c.verb) {
                    case V::Tap:
                        target_ = {eng::Screen::width / 2.f, eng::Screen::height / 2.f};
                        break;
                    case V::TapPoint:
                        target_ = c.point;
                        break;
                    case V::Press:
                    case V::Hold:
                        if (!buttonPoint(c.target, c.arg, target_, why))
                            return fail(kExitNotShown, where + why);
                        break;
                    // TapAt and HoldAt, the pointer verbs left, name an object instead of an
                    // operation.
                    default:
                        if (!objectPoint(engine_.scene(), c.target, target_, why))
                            return fail(kExitNotShown, where + why);
                        break;
                }
            }
            in = eng::RawInput{};
            in.pointer = target_;
            // For a hold of 3 frames, steps 0 to 2 are held, step 0 also carries the press, and
            // step 3 carries the release. A tap presses at step 0 and releases at step 1.
            in.pointerDown = step_ == 0;
            in.pointerHeld = step_ < hold;
            in.pointerUp = step_ == hold;
            ++step_;
            pointer_ = target_;
            held_ = in.pointerHeld;
            return Step::Frame;
        }

        // A verb of the game.
        in = idleInput();
        // idleInput has just cleared held_ and put the release into `in`. If the verb turns out to
        // be over, that input is dropped, so this value restores held_ and the release is sent by
        // a later frame.
        bool wasHeld = in.pointerUp;
        content::VerbStep st = gameVerb_ ? gameVerb_(engine_, c.words, step_, in) : content::VerbStep{};
        switch (st.status) {
            case content::VerbStep::NotMine:
                // On its first step NotMine means nobody knows the command, which is an error of
                // the script. Later it means the verb has ended, and the next command starts
                // without a frame in between.
                if (step_ == 0)
                    return fail(kExitUsage, "line " + std::to_string(c.line) + ": unknown command " +
                                                eng::quoted(c.words[0]));
                gameDone_ = true;  // it let go of the line: it is over
                held_ = wasHeld;
                continue;
            case content::VerbStep::Failed:
                return fail(kExitNotShown, where + (st.message.empty() ? "failed" : st.message));
            case content::VerbStep::Done:
                // The input of this last step still gets its frame; the next runInstant moves on.
                gameDone_ = true;
                break;
            case content::VerbStep::Running:
                break;
        }
        ++step_;
        // The verb may have moved or pressed the pointer, so the runner takes over what it left.
        // If it ends with the pointer held, the next idle input lets go.
        pointer_ = in.pointer;
        held_ = in.pointerHeld;
        return Step::Frame;
    }
}

// --- runs --------------------------------------------------------------------------------

bool saveScreenshot(eng::Engine& engine, eng::HeadlessBackend& backend, const std::string& path,
                    std::string& why) {
    // The list of the scene as it stands is the one the last frame ended with.
    engine.buildDrawList();
    // Presented before the write, so that the PNG holds this list and not one presented earlier.
    backend.present(engine.drawList());
    return backend.writePng(path, why);
}

RunResult runFrames(eng::Engine& engine, eng::HeadlessBackend& backend, const Script* script,
                    std::optional<long> frames, const ScriptRunner::GameVerb& gameVerb) {
    RunResult res;
    std::optional<ScriptRunner> runner;
    if (script) runner.emplace(engine, backend, *script, gameVerb);
    // A limit of -1 means none. A given number of frames wins; else a script runs to its own end,
    // and without a script the default count applies.
    const long limit = frames ? *frames : (script ? -1 : long(kDefaultHeadlessFrames));
    bool scriptOver = !script;
    auto failed = [&] {
        res.status = runner->status();
        res.message = runner->message();
    };
    for (;;) {
        eng::RawInput in;
        // Tested before the script is asked for input, so no command begins a frame that will not
        // run. A script cut off here still counts as a success, unless a screenshot due at this
        // point fails.
        if (limit >= 0 && res.frames >= limit) {
            // Out of frames: what needs none (a screenshot right here) still happens.
            if (!scriptOver && runner->runInstant() == ScriptRunner::Step::Fail) failed();
            break;
        }
        if (!scriptOver) {
            ScriptRunner::Step s = runner->next(in);
            if (s == ScriptRunner::Step::Fail) {
                failed();
                break;
            }
            if (s == ScriptRunner::Step::Quit) break;
            if (s == ScriptRunner::Step::End) {
                scriptOver = true;
                // Without a limit the run ends with the script. With one, the remaining frames are
                // idle, starting with this one, which also releases a pointer left down.
                if (limit < 0) break;
                in = runner->idleInput();
            }
        } else if (runner) {
            in = runner->idleInput();
        }
        // Input goes in through the backend and comes back from poll, so the engine gets it the
        // way it would get a window's.
        backend.setInput(in);
        eng::RawInput raw = backend.poll();
        engine.frame(float(backend.frameTime()), raw);
        ++res.frames;
    }
    return res;
}

// Tries both files even if the first fails, and joins the two reasons with "; ". `why` is
// meaningful only when the result is false.
bool writeOutputs(eng::Engine& engine, eng::HeadlessBackend& backend, const Options& options, long frames,
                  std::string& why) {
    bool ok = true;
    if (!options.screenshot.empty()) {
        std::string failure;
        if (!saveScreenshot(engine, backend, options.screenshot, failure)) {
            why = "cannot write the screenshot " + eng::quoted(options.screenshot, 200) + ": " + failure;
            ok = false;
        }
    }
    if (!options.state.empty()) {
        nlohmann::json j = stateJson(frames, content::gameState(engine));
        // Strings in the store or the game may hold invalid UTF-8. The replace handler writes a
        // substitute character for it, where the default one would throw.
        const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        const eng::WriteOutcome written = eng::writeFileDurably(options.state, {text.begin(), text.end()});
        if (!written.ok) {
            why = (ok ? "" : why + "; ") + "cannot write the state file " + eng::quoted(options.state, 200) +
                  ": " + written.why;
            ok = false;
        }
    }
    return ok;
}

RunResult runAutoplay(eng::Engine& engine, eng::HeadlessBackend& backend, std::optional<long> frames,
                      std::optional<long> runs) {
    RunResult res;
    // Without a limit it plays one run.
    long wantRuns = runs ? *runs : (frames ? -1 : 1);
    // With both limits the one reached first ends the loop. With frames alone wantRuns is -1,
    // which switches the run test off. Limits are tested between frames, so a frame begun is
    // completed.
    for (;;) {
        if (frames && res.frames >= *frames) break;
        if (wantRuns > 0 && content::autoplayRuns() >= wantRuns) break;
        eng::RawInput in;
        content::autoplayInput(in);
        backend.setInput(in);
        eng::RawInput raw = backend.poll();
        engine.frame(float(backend.frameTime()), raw);
        ++res.frames;
    }
    return res;
}

// The order is part of the contract: script checks come before the data folder is taken, the
// folder before the engine exists, and the engine and backend before the game is set up. Each
// failure returns at once, so nothing later has begun.
int runHeadless(const Options& options) {
    std::string error;
    Script script;
    const bool hasScript = !options.script.empty();
    // The whole script is checked before anything is played or written.
    if (hasScript && !loadScript(options.script, script, error)) {
        printErrorLine(error);
        return kExitUsage;
    }
    // loadScript accepts any unknown first word as a game verb; here the game's own check turns
    // down those it does not know.
    if (hasScript && !checkGameCommands(script, content::checkGameVerb, error)) {
        printErrorLine(options.script + ", " + error);
        return kExitUsage;
    }
    // Held until the engine (and its store) has gone.
    eng::DataDirLock lock;
    if (!takeDataFolder(options.dataDir, lock)) return kExitUsage;
    eng::Engine engine;
    // Frames are not drawn: a screenshot builds the list of the frame it shows.
    engine.setDrawsEveryFrame(false);
    // The game's window: a landscape one shows the portrait game between bars.
    eng::HeadlessBackend backend(options.dt, true);
    if (!backend.init(options.width, options.height, error)) {
        printErrorLine(error);
        return kExitFailed;
    }
    content::GameOptions game;
    game.dataDir = options.dataDir;
    game.seed = options.seed;
    game.headless = true;
    game.autoplay = options.autoplay;
    if (!content::setupGame(engine, game, error)) {
        printErrorLine(error);
        return kExitUsage;
    }
    // A script goes first: with both, the game is still set up with the autoplay mode, but
    // runFrames drives it and options.runs is not read.
    if (!options.autoplay.empty() && !hasScript) {
        RunResult run = runAutoplay(engine, backend, options.frames, options.runs);
        SaveSystem::finishSaving();  // the last city is on the disk before the program ends
        // The report goes to stdout, apart from the error lines on stderr, and only when a number
        // of runs was asked for.
        if (options.runs) std::fputs(content::autoplayReport().c_str(), stdout);
        std::string why;
        if (!writeOutputs(engine, backend, options, run.frames, why)) {
            printErrorLine(why);
            return kExitFailed;
        }
        return kExitOk;
    }
    RunResult run =
        runFrames(engine, backend, hasScript ? &script : nullptr, options.frames, content::runGameVerb);
    SaveSystem::finishSaving();
    // The outputs are written even after a failed step: they show where it stopped.
    std::string why;
    bool wrote = writeOutputs(engine, backend, options, run.frames, why);
    // A failed step decides the exit status, even if writing an output failed as well. Only a
    // script can fail a run, so options.script is set here and the line reads "path, line N:
    // reason".
    if (run.status != kExitOk) {
        printErrorLine(options.script + ", " + run.message);
        return run.status;
    }
    if (!wrote) {
        printErrorLine(why);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace app
