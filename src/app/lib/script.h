#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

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
        Screenshot,  // screenshot FILE: the last frame as a PNG
        Quit,        // quit: end the run here
        Game,        // a verb of the game, run by content::runGameVerb
    };
    Verb verb = Verb::Wait;
    int line = 0;               // 1-based line in the script
    int frames = 0;             // wait, hold, holdat
    eng::Vec2 point;            // tap X Y
    std::string target;         // operation (press, hold), object name (tapat, holdat), file (screenshot)
    std::optional<int> arg;     // press, hold
    std::vector<std::string> words;  // the line's words, comment removed
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// One command per line; `#` starts a comment; blank lines are skipped. A first word that
// is none of the verbs above becomes a Game command, which the game accepts or refuses
// when it runs. False with "line N: why" for a malformed line of a known verb.
// Object names and file names are the rest of the line, so they may hold spaces.
bool parseScript(std::string_view text, Script& out, std::string& error);
// Reads and parses a file; errors start with the file's name.
bool loadScript(const std::string& path, Script& out, std::string& error);

// Lines for --help describing the verbs.
std::string scriptVerbHelp();

// Strict number parsing shared with the command line: the whole text must be the number.
bool parseInt(std::string_view s, long long& out);
bool parseDouble(std::string_view s, double& out);

}  // namespace app
