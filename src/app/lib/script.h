#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_verbs.h"
#include "platform/math.h"
#include "platform/number_text.h"

namespace app {

// One line of a headless script.
struct ScriptCommand {
    enum class Verb {
        Wait,        // wait N: N frames without input
        Tap,         // tap: pressed at the screen centre this frame, released the next
        TapPoint,    // tap X Y: the same at pixels from the top-left
        Press,       // press OP [ARG]: tap the shown button bound to OP (and ARG)
        Hold,        // hold OP [ARG] N: hold the pointer on that button N frames, then release
        TapAt,       // tapat NAME: tap the shown object NAME
        HoldAt,      // holdat NAME N: hold the pointer on it N frames, then release
        Background,  // background: the app goes to the background (focus lost, minimised) this frame
        Foreground,  // foreground: it comes back to the front this frame
        Screenshot,  // screenshot FILE: the last frame as a PNG
        Quit,        // quit: end the run here
        Game,        // a verb of the game, run by content::runGameVerb
    };
    Verb verb = Verb::Wait;
    int line = 0;            // 1-based line in the script
    int frames = 0;          // wait, hold, holdat
    eng::Vec2 point;         // tap X Y
    std::string target;      // operation (press, hold), object name (tapat, holdat), file (screenshot)
    std::optional<int> arg;  // press, hold
    std::vector<std::string> words;  // the line's words, comment removed
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// The largest script file.
constexpr size_t kMaxScriptBytes = 1 << 20;
// The largest side of a screen, in pixels (the command line's --size, a tap's coordinates).
constexpr int kMaxScreenSide = 8192;

// One command per line; '#' at the start of a line or after a space starts a comment (a
// '#' inside a word is the word's); blank lines are skipped; a byte-order mark at the
// start is skipped. A first word that is none of the verbs above becomes a Game command,
// for checkGameCommands. False with "line N: why" for a malformed line of a known verb, and
// for a line that cannot happen where it stands: background while the app is already in
// the background, foreground while it is not, and anything but wait, screenshot and quit
// between a background and its foreground (an app in the background gets no input).
// Object names and file names are the rest of the line, so they may hold spaces.
bool parseScript(std::string_view text, Script& out, std::string& error);
// Reads and parses a file, which must be a regular file of at most kMaxScriptBytes; errors
// start with the file's name.
bool loadScript(const std::string& path, Script& out, std::string& error);
// Checks every Game command with the game's check (content::checkGameVerb), so that the
// whole script is known good before its first frame; false with "line N: why".
using GameVerbCheck = std::function<content::VerbStep::Status(const std::vector<std::string>&, std::string&)>;
bool checkGameCommands(const Script& script, const GameVerbCheck& check, std::string& error);

// Lines for --help describing the verbs.
std::string scriptVerbHelp();

// Numbers are read the one strict way of the whole program (platform/number_text.h).
using eng::parseDouble;
using eng::parseInt;

}  // namespace app
