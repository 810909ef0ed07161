/*
 * Feeds script text and files to the script reader and checks the commands or the error that come
 * out. Reading goes in two steps: parseScript handles the built-in verbs and the order of
 * background and foreground, and keeps a verb it does not know as V::Game with its words;
 * checkGameCommands then puts those to content::checkGameVerb. A script is good only when both
 * steps accept it. loadScript checks the file before parsing and adds its path to errors. Commands
 * keep their line number, counted from 1, so the second step can still name the line.
 */
#include "app/lib/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/platform_test_support.h"

namespace app {
namespace {

using V = ScriptCommand::Verb;

// For text that must parse. A failure is recorded but the script is returned all the same, so
// callers that index several commands assert their number first.
Script parsed(const std::string& text) {
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript(text, s, error)) << error;
    return s;
}

TEST(ScriptTest, EveryVerbWithItsArguments) {
    Script s = parsed(
        "wait 30\n"
        "tap\n"
        "tap 12 34.5\n"
        "press openShop\n"
        "press selectSkin 3\n"
        "press setMusic false\n"
        "hold drill 20\n"
        "hold pick true 5\n"
        "tapat Play Button\n"
        "holdat hero 7\n"
        "screenshot out dir/shot 1.png\n"
        "quit\n"
        "cut perfect\n"
        "background\n"
        "foreground\n");
    // Stops the test before the checks below index past the end of a shorter list.
    ASSERT_EQ(s.commands.size(), 15u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].verb, V::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[1].verb, V::Tap);
    EXPECT_EQ(c[2].verb, V::TapPoint);
    EXPECT_EQ(c[2].point, (eng::Vec2{12, 34.5f}));
    EXPECT_EQ(c[3].verb, V::Press);
    EXPECT_EQ(c[3].target, "openShop");
    // No argument is an empty optional, not 0. The comparisons with a number further down
    // therefore also prove that an argument was given.
    EXPECT_FALSE(c[3].arg.has_value());
    EXPECT_EQ(c[4].arg, 3);
    // false is stored as 0, and true as 1 in the hold below, so an operation gets an int in each
    // case.
    EXPECT_EQ(c[5].arg, 0);
    EXPECT_EQ(c[6].verb, V::Hold);
    EXPECT_EQ(c[6].target, "drill");
    EXPECT_FALSE(c[6].arg.has_value());
    // The last word of hold is always the frame count: "hold drill 20" has no argument and 20
    // frames, while "hold pick true 5" has argument 1 and 5 frames.
    EXPECT_EQ(c[6].frames, 20);
    EXPECT_EQ(c[7].arg, 1);
    EXPECT_EQ(c[7].frames, 5);
    EXPECT_EQ(c[8].verb, V::TapAt);
    EXPECT_EQ(c[8].target, "Play Button");  // names keep their spaces
    EXPECT_EQ(c[9].verb, V::HoldAt);
    EXPECT_EQ(c[9].target, "hero");
    // The last word is the count and what stands before it is the name, which is how a name with
    // spaces can still be followed by a number.
    EXPECT_EQ(c[9].frames, 7);
    EXPECT_EQ(c[10].verb, V::Screenshot);
    EXPECT_EQ(c[10].target, "out dir/shot 1.png");
    EXPECT_EQ(c[11].verb, V::Quit);
    // Anything else is for the game to take or refuse.
    EXPECT_EQ(c[12].verb, V::Game);
    EXPECT_EQ(c[12].words, (std::vector<std::string>{"cut", "perfect"}));
    EXPECT_EQ(c[13].verb, V::Background);
    EXPECT_EQ(c[14].verb, V::Foreground);
    // The text has no blank lines or comments, so the command at index i comes from line i + 1.
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].line, int(i) + 1);
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCounted) {
    Script s = parsed(
        "# a demo\n"
        "\n"
        "   \t\n"
        "wait 2   # two frames\n"
        "#tap\n"
        "tap\r\n"
        "holdat Main Camera 3 # the name stops at the comment\n"
        "press x");  // no newline at the end
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].line, 4);
    EXPECT_EQ(s.commands[0].frames, 2);
    EXPECT_EQ(s.commands[1].line, 6);
    EXPECT_EQ(s.commands[1].verb, V::Tap);
    EXPECT_EQ(s.commands[2].target, "Main Camera");
    EXPECT_EQ(s.commands[2].frames, 3);
    EXPECT_EQ(s.commands[3].line, 8);
    // A script with nothing to do is valid and gives no commands.
    EXPECT_TRUE(parsed("").commands.empty());
    EXPECT_TRUE(parsed("# only\n\n").commands.empty());
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
    struct Case {
        std::string text;
        std::string error;  // what the message starts with
    };
    // Some values are chosen for where they fall: 10000001 is one above the highest frame count,
    // and 4294967296 is 2 to the power 32, which would become 0 if it were cut to 32 bits. hold
    // refuses 0 frames, although wait accepts it.
    const Case cases[] = {
        {"wait\n", "line 1: wait takes one number"},
        {"wait 1 2\n", "line 1: wait takes one number"},
        {"wait x\n", "line 1: wait: 'x' is not a number of frames"},
        {"wait -1\n", "line 1: wait: '-1'"},
        {"wait 1.5\n", "line 1: wait: '1.5'"},
        {"wait 99999999999999999999\n", "line 1: wait: '99999999999999999999'"},
        {"wait 10000001\n", "line 1: wait: '10000001'"},
        {"\n# c\nwait 3x\n", "line 3: wait: '3x'"},
        {"tap 1\n", "line 1: tap takes no argument or two"},
        {"tap 1 2 3\n", "line 1: tap takes no argument or two"},
        {"tap -1 5\n", "line 1: tap: '-1' is not a pixel coordinate"},
        {"tap 5 nan\n", "line 1: tap: 'nan'"},
        {"tap 5 inf\n", "line 1: tap: 'inf'"},
        {"press\n", "line 1: press takes an operation"},
        {"press op 1 2\n", "line 1: press takes an operation"},
        {"press op yes\n", "line 1: press: 'yes' is not an int, true or false"},
        {"press op 4294967296\n", "line 1: press: '4294967296'"},
        {"hold op\n", "line 1: hold takes"},
        {"hold op 0\n", "line 1: hold: '0' is not a number of frames"},
        {"hold op x 5\n", "line 1: hold: 'x' is not an int"},
        {"tapat\n", "line 1: tapat takes an object name"},
        {"holdat hero\n", "line 1: holdat takes"},
        {"holdat hero x\n", "line 1: holdat: 'x'"},
        {"screenshot\n", "line 1: screenshot takes a file name"},
        {"screenshot # no name\n", "line 1: screenshot takes a file name"},
        {"quit now\n", "line 1: quit takes no argument"},
        {"background 3\n", "line 1: background takes no argument"},
        {"foreground now\n", "line 1: foreground takes no argument"},
        {"wait 1\nwait 2\ntap\n\npress a b c\n", "line 5: press"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, s, error)) << c.text;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ScriptTest, AnAppInTheBackgroundComesBackBeforeItTakesInput) {
    // Waiting, screenshots and quitting go on in the background; the script may end there.
    parsed("background\nwait 600\nscreenshot away.png\nforeground\ntap\nbackground\nwait 1\nquit\n");
    struct Case {
        std::string text;
        std::string error;
    };
    // The parser follows the app's state from line to line and remembers where it went away, so
    // the message can name that line. cut is refused here too: a verb the parser does not know
    // counts as input.
    const Case cases[] = {
        {"foreground\n", "line 1: foreground: the app is not in the background"},
        {"background\nforeground\nforeground\n", "line 3: foreground: the app is not in the background"},
        {"background\nwait 2\nbackground\n",
         "line 3: background: the app is already in the background (since line 1)"},
        {"wait 1\nbackground\ntap\n", "line 3: 'tap': the app is in the background (since line 2)"},
        {"background\npress startGame\n", "line 2: 'press': the app is in the background"},
        {"background\nholdat hero 3\n", "line 2: 'holdat': the app is in the background"},
        {"background\ncut perfect\n", "line 2: 'cut': the app is in the background"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ScriptTest, ArgumentsCoverTheIntRange) {
    Script s = parsed("press a -2147483648\npress a 2147483647\nhold a -5 1\n");
    // The lowest int has no positive counterpart, so a reader that took the digits first and
    // changed the sign afterwards would overflow on it.
    EXPECT_EQ(s.commands[0].arg, INT32_MIN);
    EXPECT_EQ(s.commands[1].arg, INT32_MAX);
    // A negative argument is fine for hold; only the frame count after it must be positive.
    EXPECT_EQ(s.commands[2].arg, -5);
    EXPECT_EQ(parsed("wait 0\n").commands[0].frames, 0);
}

TEST(ScriptTest, LoadsFilesAndNamesThemInErrors) {
    eng::test::TempDir dir;
    std::string good = dir.file("good.txt"), bad = dir.file("bad.txt");
    std::ofstream(good) << "wait 3\ntap\n";
    std::ofstream(bad) << "wait 3\nwait three\n";
    Script s;
    std::string error;
    ASSERT_TRUE(loadScript(good, s, error)) << error;
    EXPECT_EQ(s.commands.size(), 2u);
    EXPECT_FALSE(loadScript(bad, s, error));
    // The message needs both the file and the line, since the person running the program may not
    // have the text in view.
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(loadScript(dir.file("missing.txt"), s, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST(ScriptTest, AHashStartsACommentOnlyAtTheLineStartOrAfterASpace) {
    // The mark is three bytes and is skipped only at the very start of the text. In the C++
    // literal a hex escape runs on through any hex digits, so the word after \xbf must not begin
    // with a letter from a to f.
    Script s = parsed(
        "\xef\xbb\xbfwait 2\n"  // a byte-order mark before the first line is skipped
        "screenshot /tmp/sh#ot.png\n"
        "press op#1 # the argument\n"
        "tapat Lot#2\t# a tab before it\n");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].verb, V::Wait);
    EXPECT_EQ(s.commands[0].line, 1);
    // A hash inside a word belongs to it, which keeps file and object names that contain one
    // whole. A space or a tab before the hash makes it a comment.
    EXPECT_EQ(s.commands[1].target, "/tmp/sh#ot.png");
    EXPECT_EQ(s.commands[2].target, "op#1");
    EXPECT_EQ(s.commands[3].target, "Lot#2");
    Script bad;
    std::string error;
    // The hash follows a digit directly, so no comment starts and the whole word 3#x is refused as
    // a number.
    EXPECT_FALSE(parseScript("wait 3#x\n", bad, error));
    EXPECT_EQ(error, "line 1: wait: '3#x' is not a number of frames (0 to 10000000)");
}

TEST(ScriptTest, GameVerbsAreCheckedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* error;  // "": the line is good
    };
    const Case cases[] = {
        {"cut 0.25", ""},
        {"cut 0", ""},
        {"cut perfect", ""},
        {"ad watch", ""},
        {"ad skip", ""},
        {"cut nan", "cut: 'nan' is not a distance"},
        {"cut -1", "cut: '-1' is not a distance"},
        {"cut +1", "cut: '+1' is not a distance"},
        {"cut 0x1p3", "cut: '0x1p3' is not a distance"},
        {"cut 101", "cut: '101' is not a distance"},
        {"cut", "cut takes one argument"},
        {"cut 1 2", "cut takes one argument"},
        {"ad watch extra", "ad takes one word"},
        {"ad", "ad takes one word"},
        {"fly high", "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script s = parsed(std::string("wait 1\n\n") + c.line + "\n");
        std::string error;
        const bool good = checkGameCommands(s, content::checkGameVerb, error);
        // An empty expected error means that the line is good, so the two sides must agree in both
        // directions.
        EXPECT_EQ(good, *c.error == 0) << error;
        if (*c.error) {
            EXPECT_EQ(error.rfind(std::string("line 3: ") + c.error, 0), 0u) << error;
        }
    }
}

TEST(ScriptTest, AScriptIsARegularFileOfAtMostOneMebibyte) {
    eng::test::TempDir dir;
    const std::string big = dir.file("big.txt");
    // One byte over the limit: 1048577 bytes, the number that the message must give.
    std::ofstream(big) << std::string(kMaxScriptBytes + 1, '\n');
    const std::string justRight = dir.file("full.txt");
    // "wait 1" with its newline is 7 bytes, so this file is exactly as long as the limit allows
    // and must load.
    std::ofstream(justRight) << std::string(kMaxScriptBytes - 7, '\n') << "wait 1\n";
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {dir.path().string(), "a script must be a regular file"},
        {"/dev/zero", "a script must be a regular file"},
        {big, "a script is at most 1 MiB; this one is 1048577 bytes"},
        {dir.file("missing.txt"), "cannot read the script (No such file or directory)"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(loadScript(c.path, s, error)) << c.path;
        // The whole message is compared: the path, a colon and the reason, which for a missing
        // file is the system's own text.
        EXPECT_EQ(error, c.path + ": " + c.error);
    }
    Script s;
    std::string error;
    ASSERT_TRUE(loadScript(justRight, s, error)) << error;
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].line, int(kMaxScriptBytes - 7) + 1);
}

// What a message echoes is quoted, escaped and cut: nothing of it reaches the terminal raw.
TEST(ScriptTest, MessagesEchoInputQuotedEscapedAndCut) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The second text is built with its length, 9, because it would otherwise end at the zero
    // byte. Of the 500000 digits only the first 40 are shown, followed by the full length. In the
    // last case the byte-order mark is not at the start of the text, so it becomes part of an
    // unknown verb.
    const Case cases[] = {
        {"wait \x1b[2J\n", "line 1: wait: '\\x1b[2J' is not a number of frames"},
        {std::string("wait 5\0x\n", 9), "line 1: wait: '5\\x00x' is not a number of frames"},
        {"wait " + std::string(500000, '1') + "\n",
         "line 1: wait: '" + std::string(40, '1') + "...' (500000 bytes) is not a number of frames"},
        {"press op \xff\n", "line 1: press: '\\xff' is not an int"},
        {"wait 1\n\xef\xbb\xbfwait 2\n", "line 2: unknown command"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        // The last case gets through the parser and is refused by the game's check; the others
        // already have their error from parseScript.
        if (parseScript(c.text, s, error)) checkGameCommands(s, content::checkGameVerb, error);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
        // The bound holds for the half-megabyte input as well, so the length of a message does not
        // grow with what it quotes.
        EXPECT_LT(error.size(), 200u);
    }
}

}  // namespace
}  // namespace app
