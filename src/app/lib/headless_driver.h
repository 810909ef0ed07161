#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/command_line.h"
#include "app/lib/script.h"
#include "content/game_verbs.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace app {

// Exit statuses of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // a file could not be written, the backend failed
constexpr int kExitUsage = 2;     // bad arguments or script, game setup failed, no display
constexpr int kExitNotShown = 3;  // a script target is not shown or is covered, or a game verb failed

// A button the pointer can reach now: active, on an enabled canvas (or, in the world,
// behind an enabled collider), its rectangle at least partly on screen.
struct ShownButton {
    eng::GameObject* object = nullptr;
    eng::Button* button = nullptr;
    eng::Vec2 centre;  // screen pixels: the middle of its part on screen
};
// Every shown button that is bound to an operation, UI first (canvases in drawing order).
std::vector<ShownButton> shownButtons();

// Where to tap the shown button bound to op (and arg, if given); false with the reason.
// Of several, the first one that nothing covers wins; when something covers each of them
// (a modal layer's dimmer, another panel), the reason names what covers the first.
bool buttonPoint(const std::string& op, std::optional<int> arg, eng::Vec2& at, std::string& why);
// Where to tap the shown object named name: the centre of a UI element's rectangle on
// screen, else its world position through the main camera; false with the reason.
bool objectPoint(eng::Scene& scene, const std::string& name, eng::Vec2& at, std::string& why);

// The --state object; `game` goes under "game".
nlohmann::json stateJson(long frames, nlohmann::json game);

// Plays a script into an engine one frame at a time.
class ScriptRunner {
public:
    using GameVerb = std::function<content::VerbStep(eng::Engine&, const std::vector<std::string>&, int frame,
                                                     eng::RawInput&)>;
    enum class Step {
        Frame,  // run a frame with the input given
        End,    // the script is done
        Quit,   // the script said quit
        Fail,   // see status() and message()
    };

    ScriptRunner(eng::Engine& engine, eng::HeadlessBackend& backend, const Script& script, GameVerb gameVerb);

    // Runs the commands that need no frame (screenshot, quit), then prepares the input of
    // the next frame. Once it has said Quit or Fail, another call is a misuse (expect.h) that
    // says the same again.
    Step next(eng::RawInput& in);
    // Runs the commands that need no frame at the current point only.
    Step runInstant();
    // The input of a frame without script input: the pointer where it was, released.
    eng::RawInput idleInput();

    int status() const { return status_; }
    const std::string& message() const { return message_; }

private:
    const ScriptCommand* current() const;
    void advance();
    Step fail(int status, const std::string& why);
    bool screenshot(const ScriptCommand& c, std::string& why);

    eng::Engine& engine_;
    eng::HeadlessBackend& backend_;
    const Script& script_;
    GameVerb gameVerb_;
    size_t index_ = 0;
    int step_ = 0;                 // frames the current command has run
    eng::Vec2 target_;             // where the current pointer command presses
    eng::Vec2 pointer_;            // the pointer's last position
    bool held_ = false;            // the last frame ended with the pointer down
    bool gameDone_ = false;        // the current game verb said it is done
    std::optional<Step> stopped_;  // Quit or Fail, once said
    int status_ = kExitOk;
    std::string message_;
};

// The result of a run.
struct RunResult {
    int status = kExitOk;
    std::string message;  // why it failed
    long frames = 0;      // frames run
};

// Draws the scene as the last frame left it and writes it as a PNG, whole or not at all;
// false with the reason.
bool saveScreenshot(eng::Engine& engine, eng::HeadlessBackend& backend, const std::string& path,
                    std::string& why);

// Runs frames: the script (may be null) to its end, or `frames` frames if given (idle
// frames after a script that ends early); 60 frames with neither. Frames are not drawn:
// pixels are only made for a screenshot, which draws the frame it shows.
RunResult runFrames(eng::Engine& engine, eng::HeadlessBackend& backend, const Script* script,
                    std::optional<long> frames, const ScriptRunner::GameVerb& gameVerb);

// Writes the screenshot and the state file of the options that ask for them; false with
// the reason.
// Lets the game play by itself for a number of frames or of runs (one run without either).
RunResult runAutoplay(eng::Engine& engine, eng::HeadlessBackend& backend, std::optional<long> frames,
                      std::optional<long> runs);

bool writeOutputs(eng::Engine& engine, eng::HeadlessBackend& backend, const Options& options, long frames,
                  std::string& why);

// `tovik --headless`: sets the game up, runs it and writes what was asked for; returns
// the exit status, with a message on stderr when it is not 0.
int runHeadless(const Options& options);

}  // namespace app
