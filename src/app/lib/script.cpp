/*
 * Turns the text of a script into a list of commands and rejects a bad script before any of it is
 * played. loadScript reads the file and hands it to parseScript, which strips comments, parses
 * line by line and then checks the order of background and foreground over the whole list. A first
 * word that is no verb here is kept as a game verb, so checkGameCommands must run as well before
 * the script can be relied on. Parsing stops at the first error, whose message starts with the
 * line number; loadScript puts the path in front.
 */
#include "app/lib/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/log.h"

namespace app {

namespace {

// Small enough that the casts from long long to int after the range check lose nothing.
constexpr long long kMaxFrames = 10'000'000;

// '\n' is left out because lines are split before this is used; '\r' is in, so a file with CRLF
// line ends parses the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the same text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Words with the offset where each begins, so that a verb can take the rest of the line.
struct Word {
    // A view into the line that was split, valid only as long as that line's text.
    std::string_view text;
    size_t at;
};

// Runs of spaces separate words and yield no empty ones. "  tapat Big Door" gives tapat at 2, Big
// at 8 and Door at 12.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

// The minimum is the caller's: a wait may be 0 frames, a hold needs at least 1. `out` is untouched
// on failure.
bool parseFrames(std::string_view s, long long min, int& out) {
    long long v = 0;
    if (!parseInt(s, v) || v < min || v > kMaxFrames) return false;
    out = int(v);
    return true;
}

// Button arguments are ints, so true and false become 1 and 0: 'press OP true' and 'press OP 1'
// look for the same button.
bool parseArg(std::string_view s, std::optional<int>& out) {
    if (s == "true") {
        out = 1;
        return true;
    }
    if (s == "false") {
        out = 0;
        return true;
    }
    long long v = 0;
    if (!parseInt(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

// Parses one line without its comment; false with the reason (no line number).
bool parseLine(std::string_view line, ScriptCommand& cmd, std::string& why) {
    // The line must hold at least one word, as w[0] is read unchecked. parseScript ensures it by
    // skipping blank lines with the same isSpace that splits words.
    std::vector<Word> w = splitWords(line);
    for (const Word& x : w) cmd.words.emplace_back(x.text);
    const std::string_view verb = w[0].text;
    const size_t nargs = w.size() - 1;
    auto fail = [&](std::string message) {
        why = std::move(message);
        return false;
    };
    // Takes the line's own text from word `from` up to word `toExclusive`, so spaces inside a name
    // survive. In "holdat Big  Door 30" the words begin at 0, 7, 12 and 17; rest(1, 3) cuts from 7
    // to 17 and trims it to "Big  Door".
    auto rest = [&](size_t from, size_t toExclusive) {
        size_t end = toExclusive < w.size() ? w[toExclusive].at : line.size();
        return std::string(trim(line.substr(w[from].at, end - w[from].at)));
    };
    using V = ScriptCommand::Verb;
    if (verb == "wait") {
        cmd.verb = V::Wait;
        if (nargs != 1) return fail("wait takes one number of frames, as in 'wait 30'");
        if (!parseFrames(w[1].text, 0, cmd.frames))
            return fail("wait: " + eng::quoted(w[1].text) + " is not a number of frames (0 to " +
                        std::to_string(kMaxFrames) + ")");
        return true;
    }
    if (verb == "tap") {
        if (nargs == 0) {
            cmd.verb = V::Tap;
            return true;
        }
        cmd.verb = V::TapPoint;
        if (nargs != 2) return fail("tap takes no argument or two pixel coordinates, as in 'tap 540 960'");
        double x = 0, y = 0;
        for (int i = 1; i <= 2; ++i) {
            double& v = i == 1 ? x : y;
            // The bound is a general limit, not the size of the current screen, which is unknown
            // while parsing.
            if (!parseDouble(w[size_t(i)].text, v) || v < 0 || v > kMaxScreenSide)
                return fail("tap: " + eng::quoted(w[size_t(i)].text) + " is not a pixel coordinate (0 to " +
                            std::to_string(kMaxScreenSide) + ")");
        }
        cmd.point = {float(x), float(y)};
        return true;
    }
    if (verb == "press") {
        cmd.verb = V::Press;
        if (nargs < 1 || nargs > 2) return fail("press takes an operation and an optional argument");
        cmd.target = std::string(w[1].text);
        if (nargs == 2 && !parseArg(w[2].text, cmd.arg))
            return fail("press: " + eng::quoted(w[2].text) + " is not an int, true or false");
        return true;
    }
    if (verb == "hold") {
        cmd.verb = V::Hold;
        // The last word is the number of frames in either form: 'hold OP 30' holds for 30 frames
        // without an argument, 'hold OP 5 30' looks for argument 5.
        if (nargs < 2 || nargs > 3)
            return fail("hold takes an operation, an optional argument and a number of frames");
        cmd.target = std::string(w[1].text);
        if (nargs == 3 && !parseArg(w[2].text, cmd.arg))
            return fail("hold: " + eng::quoted(w[2].text) + " is not an int, true or false");
        if (!parseFrames(w.back().text, 1, cmd.frames))
            return fail("hold: " + eng::quoted(w.back().text) + " is not a number of frames (1 to " +
                        std::to_string(kMaxFrames) + ")");
        return true;
    }
    if (verb == "tapat") {
        cmd.verb = V::TapAt;
        if (nargs < 1) return fail("tapat takes an object name");
        cmd.target = rest(1, w.size());
        return true;
    }
    if (verb == "holdat") {
        cmd.verb = V::HoldAt;
        if (nargs < 2) return fail("holdat takes an object name and a number of frames");
        // The name ends before the last word, so an object whose name ends in a number still needs
        // the frame count after it.
        cmd.target = rest(1, w.size() - 1);
        if (!parseFrames(w.back().text, 1, cmd.frames))
            return fail("holdat: " + eng::quoted(w.back().text) + " is not a number of frames (1 to " +
                        std::to_string(kMaxFrames) + ")");
        return true;
    }
    if (verb == "screenshot") {
        cmd.verb = V::Screenshot;
        if (nargs < 1) return fail("screenshot takes a file name");
        cmd.target = rest(1, w.size());
        return true;
    }
    if (verb == "background" || verb == "foreground") {
        cmd.verb = verb == "background" ? V::Background : V::Foreground;
        if (nargs != 0) return fail(std::string(verb) + " takes no argument");
        return true;
    }
    if (verb == "quit") {
        cmd.verb = V::Quit;
        if (nargs != 0) return fail("quit takes no argument");
        return true;
    }
    // No error yet: the words are kept as they are, and whether the game knows the verb is for
    // checkGameCommands to say.
    cmd.verb = V::Game;
    return true;
}

// The line without its comment: from a '#' at the line's start or after a space on.
std::string_view withoutComment(std::string_view line) {
    // A '#' inside a word belongs to it. In "press A#1 # note" the first one follows an 'A' and is
    // passed over, the second follows a space, and "press A#1 " is left.
    for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1))
        if (hash == 0 || isSpace(line[hash - 1])) return line.substr(0, hash);
    return line;
}

// The app's state through the script: a background stands until its foreground, and an
// app in the background gets no input. False with "line N: why".
bool checkAppState(const Script& script, std::string& error) {
    using V = ScriptCommand::Verb;
    // Lines count from 1, so 0 is free to mean that the app is in front.
    int awaySince = 0;  // the line of the background in force, 0 while in front
    for (const ScriptCommand& c : script.commands) {
        std::string why;
        if (c.verb == V::Background && awaySince)
            why = "background: the app is already in the background (since line " +
                  std::to_string(awaySince) + ")";
        else if (c.verb == V::Foreground && !awaySince)
            why = "foreground: the app is not in the background";
        else if (awaySince && c.verb != V::Foreground && c.verb != V::Wait && c.verb != V::Screenshot &&
                 c.verb != V::Quit)
            why = eng::quoted(c.words[0]) + ": the app is in the background (since line " +
                  std::to_string(awaySince) +
                  "), where it gets no input; bring it back with foreground first";
        if (!why.empty()) {
            error = "line " + std::to_string(c.line) + ": " + why;
            return false;
        }
        // Updated only after the command has passed, so the messages above name the line of the
        // earlier background. A script may end while the app is still away.
        if (c.verb == V::Background) awaySince = c.line;
        if (c.verb == V::Foreground) awaySince = 0;
    }
    return true;
}

}  // namespace

// Replaces what `out` held. After a failure it keeps the commands read before the bad line, so it
// must not be played then.
bool parseScript(std::string_view text, Script& out, std::string& error) {
    out.commands.clear();
    constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
    // Some editors put a byte order mark first; left in, it would become part of the first word.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int lineNo = 0;
    size_t pos = 0;
    // With `<=`, text that ends in a newline gives one more, empty line, which is skipped as
    // blank. Empty text is therefore a valid script without commands.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Counted before blank and comment lines are skipped, so the numbers match those of an
        // editor.
        ++lineNo;
        line = withoutComment(line);
        if (!trim(line).empty()) {
            ScriptCommand cmd;
            cmd.line = lineNo;
            std::string why;
            if (!parseLine(line, cmd, why)) {
                error = "line " + std::to_string(lineNo) + ": " + why;
                return false;
            }
            out.commands.push_back(std::move(cmd));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    // Runs once every line has parsed, so a syntax error further down is reported before a
    // misplaced background.
    return checkAppState(out, error);
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
    // For messages only; the file itself is opened by the path as given.
    const std::string name = eng::printable(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = name + ": cannot read the script (" + std::strerror(errno) + ")";
        return false;
    }
    // A pipe or a device could block the read or have no end, and a directory has no text to read.
    if (!S_ISREG(st.st_mode)) {
        error = name + ": a script must be a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // Has room for one byte more than allowed. If that byte gets filled the file is too long,
    // which shows without reading all of it.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets both eof and fail, which is the normal case; only a
    // failure without eof is an error.
    if (in.bad() || (!in && !in.eof())) {
        error = name + ": cannot read the script";
        return false;
    }
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        // The read stops one byte over the limit, so st_size usually has the true length. The
        // larger of the two is shown in case the file grew after stat.
        error = name + ": a script is at most 1 MiB; this one is " +
                std::to_string(std::max<long long>(st.st_size, text.size())) + " bytes";
        return false;
    }
    if (!parseScript(text, out, error)) {
        error = name + ", " + error;
        return false;
    }
    return true;
}

// Done is the one status that passes, and here it means the words are acceptable, not that
// anything ran. The first command refused ends the check, with the reason given by `check` or as
// an unknown command.
bool checkGameCommands(const Script& script, const GameVerbCheck& check, std::string& error) {
    for (const ScriptCommand& c : script.commands) {
        if (c.verb != ScriptCommand::Verb::Game) continue;
        std::string why;
        const content::VerbStep::Status status = check(c.words, why);
        if (status == content::VerbStep::Done) continue;
        error = "line " + std::to_string(c.line) + ": " +
                (status == content::VerbStep::NotMine ? "unknown command " + eng::quoted(c.words[0]) : why);
        return false;
    }
    return true;
}

// Written by hand: a change to the verbs in parseLine, to kMaxScriptBytes or to the comment rule
// in withoutComment has to be made in this text too.
std::string scriptVerbHelp() {
    return "Script verbs (one per line; '#' at the start of a line or after a space starts a comment;\n"
           "a script is a file of at most 1 MiB, checked whole before anything runs):\n"
           "  wait N              N frames without input\n"
           "  tap                 press at the screen centre this frame, release the next\n"
           "  tap X Y             the same at X Y pixels from the top-left corner of the game\n"
           "                      (in a window wider than 3:4, of the game between the bars)\n"
           "  press OP [ARG]      tap the centre of the shown button bound to operation OP\n"
           "                      (and to ARG: an int, true or false, when given); exit 3\n"
           "                      if a panel or dialog covers it (the reason names it)\n"
           "  hold OP [ARG] N     hold the pointer on that button for N frames, then release\n"
           "  tapat NAME          tap the shown object NAME (a UI element's rectangle, or a\n"
           "                      world object's position through the main camera)\n"
           "  holdat NAME N       hold the pointer on that object for N frames, then release\n"
           "  background          the app goes to the background this frame (its window loses the\n"
           "                      focus and is minimised): the game stands still, its sound fades\n"
           "                      out; until foreground, only wait, screenshot and quit may follow\n"
           "  foreground          the app comes back this frame; a run under way shows \"Paused\"\n"
           "                      and waits for a tap (then 3-2-1), other screens simply go on\n"
           "  screenshot FILE     write the last frame as a PNG\n"
           "  quit                end the run here\n"
           "Any other first word is a game verb (below). A game verb runs one or more frames.\n";
}

}  // namespace app
