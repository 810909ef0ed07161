/*
 * Turns the program's arguments into an Options value or a single error text, and builds the help
 * text. The parser walks the arguments once, checking each value by itself and noting which
 * options were named. Rules between options are checked after the walk, so the order of the
 * arguments does not matter to them. The first problem found ends the parse, and its message is
 * the only one given. The limits appear both in the checks and as plain text in the help, so the
 * two have to be changed together.
 */
#include "app/lib/command_line.h"

#include "app/lib/script.h"
#include "content/game_setup.h"
#include "content/game_verbs.h"
#include "platform/log.h"

namespace app {

namespace {

// The help text spells this limit out as 8192, so a change of kMaxScreenSide has to be carried
// over there by hand.
constexpr int kMaxSide = kMaxScreenSide;
constexpr long kMaxFrames = 100'000'000;
// Both ends are allowed: 0.3333 passes as a frame time and 0.334 is refused.
constexpr double kShortestFrame = 0.0001, kLongestFrame = 1.0 / 3;  // the game caps a frame at 1/3 s
constexpr long long kMostAutoplayFloors = 999'999;

// "perfect", "human", "floors:N" or "player:MS" with a plain number after the colon (parsed
// as every number is).
bool isAutoplay(const std::string& v) {
    // For floors:12 the prefix is cut off and 12 is parsed and checked against the range. A mode
    // with neither prefix, such as human, passes through the loop untouched and is judged by
    // isAutoplayMode alone.
    for (std::string_view prefix : {std::string_view("floors:"), std::string_view("player:")}) {
        if (v.rfind(prefix, 0) != 0) continue;
        long long n = 0;
        if (!parseInt(std::string_view(v).substr(prefix.size()), n) || n < 0 || n > kMostAutoplayFloors)
            return false;
    }
    return content::isAutoplayMode(v);
}

// Splits at the first x, or at the first X when there is no small one: 1080x1920 splits at index 4
// into 1080 and 1920. The outputs are written only when both sides are good, so a refused size
// leaves them as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) x = s.find('X');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseInt(std::string_view(s).substr(0, x), a) || !parseInt(std::string_view(s).substr(x + 1), b))
        return false;
    // The range is checked while the numbers are still long long; converting to int first could
    // turn a huge number into one that fits.
    if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

// Returns false with the reason in error. By then out may already hold the options read before the
// mistake, so it is meant for use only after true.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starting from fresh defaults keeps values of an earlier parse from leaking into this one.
    out = Options{};
    // Options that need --headless, in the order given. They are only collected here because
    // --headless may come after them, as in --frames 10 --headless.
    std::vector<std::string> headlessOnly;
    std::vector<std::string> given;  // every option named, for the ones that take no others
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so --script=a=b names the file a=b. Options with
            // a single dash are not split at all, which makes -h=1 an unknown option.
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // Fetches the option's value from after the equals sign, or else from the next argument,
        // moving i on so that the loop does not read that argument as an option. The next argument
        // is taken even when it begins with a dash: --seed -1 is reported as a bad seed, not as a
        // missing value. An empty inline value, as in --seed=, counts as given and is left to the
        // option's own check.
        auto value = [&](std::string& v) -> bool {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Always returns false, so that a branch can set the message and leave the parser in one
        // statement.
        auto bad = [&](const std::string& v, const std::string& what) {
            error = name + ": " + eng::quoted(v) + " is not " + what;
            return false;
        };
        // For options without a value: --headless=1 is refused rather than having its value
        // silently ignored.
        auto flag = [&]() {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            return true;
        };

        std::string v;
        // The name is stored without its inline value, so that the comparisons after the loop
        // match --data-dir=x as well as --data-dir x.
        if (name.rfind("-", 0) == 0) given.push_back(name);
        if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            out.help = true;
        } else if (name == "--headless") {
            if (!flag()) return false;
            out.headless = true;
        } else if (name == "--frames") {
            if (!value(v)) return false;
            long long n = 0;
            // Zero frames is accepted here, unlike --runs, which starts at 1.
            if (!parseInt(v, n) || n < 0 || n > kMaxFrames)
                return bad(v, "a number of frames (0 to " + std::to_string(kMaxFrames) + ")");
            out.frames = long(n);
            headlessOnly.push_back(name);
        } else if (name == "--dt") {
            if (!value(v)) return false;
            double d = 0;
            if (!parseDouble(v, d) || d < kShortestFrame || d > kLongestFrame)
                return bad(v, "a frame time in seconds (0.0001 to 1/3)");
            out.dt = d;
            headlessOnly.push_back(name);
        } else if (name == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height))
                return bad(v, "a size WxH in pixels (1 to " + std::to_string(kMaxSide) + " each)");
            headlessOnly.push_back(name);
        } else if (name == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a folder");
            out.dataDir = v;
        } else if (name == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            // Negative numbers are refused before the conversion to unsigned, which would turn -1
            // into the largest 64-bit value.
            if (!parseInt(v, n) || n < 0) return bad(v, "a seed (a whole number, 0 or more)");
            out.seed = uint64_t(n);
        } else if (name == "--autoplay") {
            if (!value(v)) return false;
            if (!isAutoplay(v))
                return bad(v, "a mode: perfect, human, floors:N or player:MS (N and MS from 0 to 999999)");
            // Not added to headlessOnly, since the window can play by itself too; only --runs ties
            // autoplay to a headless run.
            out.autoplay = v;
        } else if (name == "--runs") {
            if (!value(v)) return false;
            long long n = 0;
            // The lower limit of 1 matters beyond this line: the check after the loop reads a zero
            // in out.runs as the option not being given.
            if (!parseInt(v, n) || n < 1 || n > 1000000) return bad(v, "a number of runs (1 or more)");
            out.runs = long(n);
            headlessOnly.push_back(name);
        } else if (name == "--script" || name == "--screenshot" || name == "--state") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a file name");
            (name == "--script" ? out.script : name == "--screenshot" ? out.screenshot : out.state) = v;
            headlessOnly.push_back(name);
        } else if (name == "--export-city" || name == "--import-city") {
            if (!value(v)) return false;
            // An empty name must be refused here, because the check after the loop takes an empty
            // string to mean that no city command was given, and the program would go on as if it
            // had not been asked for one.
            if (v.empty()) return bad(v, "a file name");
            (name == "--export-city" ? out.exportCity : out.importCity) = v;
        } else if (name.rfind("-", 0) == 0) {
            error = "unknown option " + eng::quoted(name);
            return false;
        } else {
            // There are no positional arguments, so a word that is neither an option nor an
            // option's value ends the parse. A stray space in --size 1080 x1920 is caught earlier,
            // by the size check on 1080.
            error = "unexpected argument " + eng::quoted(name);
            return false;
        }
    }
    // A city command stands alone except for --data-dir and help. With both commands given,
    // command is --export-city and the loop meets the other one, so the error reads: --export-city
    // takes no --import-city (only --data-dir).
    if (!out.exportCity.empty() || !out.importCity.empty()) {
        const std::string command = out.exportCity.empty() ? "--import-city" : "--export-city";
        for (const std::string& g : given)
            if (g != command && g != "--data-dir" && g != "--help" && g != "-h") {
                error = command + " takes no " + g + " (only --data-dir)";
                return false;
            }
    }
    // This comes before the headless check, so --runs 5 by itself is told about the missing
    // --autoplay first.
    if (out.runs && out.autoplay.empty()) {
        error = "--runs needs --autoplay";
        return false;
    }
    // A request for help lifts this rule, so --help --frames 10 still succeeds. Otherwise the
    // first such option is named: --frames 10 --dt 0.01 gives --frames needs --headless.
    if (!out.help && !out.headless && !headlessOnly.empty()) {
        error = headlessOnly.front() + " needs --headless";
        return false;
    }
    return true;
}

// Joins the fixed usage and option text, the script verbs, the game's own verbs and the exit
// statuses, in that order. The verb lists come from the modules that define them, so a new verb
// needs no change here, while a new option has to be added to the text by hand.
std::string helpText() {
    std::string t =
        "Usage:\n"
        "  tovik [--data-dir DIR] [--seed N] [--autoplay MODE]\n"
        "      Opens the 540 x 960 game window and plays. Mouse or touch is the pointer;\n"
        "      Space or Enter is the \"Jump\" button. With --autoplay it plays by itself.\n"
        "  tovik --headless [--frames N] [--dt SECONDS] [--size WxH] [--data-dir DIR]\n"
        "        [--seed N] [--script FILE] [--screenshot FILE] [--state FILE]\n"
        "        [--autoplay MODE [--runs N]]\n"
        "      Runs the game without a window: fixed frame time, scripted input, drawing\n"
        "      into an offscreen image. Needs no display.\n"
        "  tovik --export-city FILE [--data-dir DIR]\n"
        "      Writes the city to FILE as the game saved it, buildings.fun byte for byte\n"
        "      (ten empty lots if no city was saved), to take to the browser or another\n"
        "      computer. Opens no window.\n"
        "  tovik --import-city FILE [--data-dir DIR]\n"
        "      Makes the city in FILE (a city file of the game, from the desktop or the\n"
        "      browser) the saved city, keeping the one it replaces as\n"
        "      buildings.fun.before-import (the second district opens if the city has\n"
        "      buildings there); says how many buildings came in. Opens no window.\n"
        "  tovik --help\n"
        "      This text.\n"
        "\n"
        "Options:\n"
        "  --headless          run without a window\n"
        "  --frames N          frames to run (default: to the script's end, or 60 without\n"
        "                      a script); a script longer than that is cut off\n"
        "  --dt SECONDS        frame time, 0.0001 to 1/3 (default 1/60 s)\n"
        "  --size WxH          offscreen image size in pixels, at most 8192 a side (default\n"
        "                      1080x1920); wider than 3:4, the game is drawn at 3:4 in the\n"
        "                      middle with bars beside it\n"
        "  --data-dir DIR      folder for saves, preferences and tovik.log (default\n"
        "                      $XDG_DATA_HOME/tovik, else ~/.local/share/tovik)\n"
        "  --seed N            random seed (default 0: from the clock)\n"
        "  --script FILE       input script, see the verbs below\n"
        "  --autoplay MODE     the game plays itself: start, cuts, the fall, then sell or\n"
        "                      place the building (alternately), again. MODE: perfect (every\n"
        "                      cut perfect), human (a seeded spread around the beam's end),\n"
        "                      floors:N (perfect to N floors, then a miss), player:MS (a model\n"
        "                      of a person: aims at the middle of the perfect zone with\n"
        "                      Gaussian timing noise of MS ms, no tap within 150 ms of the last)\n"
        "  --runs N            with --autoplay: stop after N runs (headless) and print a line\n"
        "                      per run, then \"summary: runs=N median_floors=M p_streak3=P\"\n"
        "                      (P: the share of runs with three perfect cuts in a row)\n"
        "  --screenshot FILE   write the last frame as a PNG at exit\n"
        "  --export-city FILE  write the saved city to FILE and exit\n"
        "  --import-city FILE  replace the saved city by FILE's and exit\n"
        "  --state FILE        write the state as JSON at exit: frame (frames run), store\n"
        "                      (every stored key and value), shown (the shown buttons with\n"
        "                      their operation and argument), game (the game's own state;\n"
        "                      game.notice: the player's messages shown, showing and waiting;\n"
        "                      game.paused: true from a background until the tap on \"Paused\",\n"
        "                      game.resumeCountdown: seconds of the 3-2-1 still to run)\n"
        "\n";
    t += scriptVerbHelp();
    std::string game = content::gameVerbHelp();
    // A game without verbs of its own gets no heading. Otherwise the section is made to end in a
    // line break, so that the blank line before the exit statuses comes out the same either way.
    if (!game.empty()) {
        t += "Game verbs:\n" + game;
        if (game.back() != '\n') t += '\n';
    }
    // These numbers are a contract with scripts that call the program; the city commands return
    // their statuses by the same table, 2 for a city file that cannot be used and 1 for a failed
    // write.
    t += "\n"
         "Exit status:\n"
         "  0  done\n"
         "  1  the run could not write a file it was asked for (the reason is named; no part\n"
         "     of the file is left), or the backend failed\n"
         "  2  bad arguments, a bad script line (its line number is named; the whole script\n"
         "     is checked before anything runs), the game's data could not be set up, another\n"
         "     copy of the game runs with the same data folder, no display for the window\n"
         "     (use --headless, or run under xvfb-run), or a city file that cannot be used\n"
         "     (the reason is named; nothing in the data folder is changed)\n"
         "  3  a script step could not be done: its button or object is not shown or is\n"
         "     covered, or a game verb failed\n";
    return t;
}

}  // namespace app
