#include "app/lib/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/platform_test_support.h"

namespace app {
namespace {

using V = ScriptCommand::Verb;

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
        "cut perfect\n");
    ASSERT_EQ(s.commands.size(), 13u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].verb, V::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[1].verb, V::Tap);
    EXPECT_EQ(c[2].verb, V::TapPoint);
    EXPECT_EQ(c[2].point, (eng::Vec2{12, 34.5f}));
    EXPECT_EQ(c[3].verb, V::Press);
    EXPECT_EQ(c[3].target, "openShop");
    EXPECT_FALSE(c[3].arg.has_value());
    EXPECT_EQ(c[4].arg, 3);
    EXPECT_EQ(c[5].arg, 0);
    EXPECT_EQ(c[6].verb, V::Hold);
    EXPECT_EQ(c[6].target, "drill");
    EXPECT_FALSE(c[6].arg.has_value());
    EXPECT_EQ(c[6].frames, 20);
    EXPECT_EQ(c[7].arg, 1);
    EXPECT_EQ(c[7].frames, 5);
    EXPECT_EQ(c[8].verb, V::TapAt);
    EXPECT_EQ(c[8].target, "Play Button");  // names keep their spaces
    EXPECT_EQ(c[9].verb, V::HoldAt);
    EXPECT_EQ(c[9].target, "hero");
    EXPECT_EQ(c[9].frames, 7);
    EXPECT_EQ(c[10].verb, V::Screenshot);
    EXPECT_EQ(c[10].target, "out dir/shot 1.png");
    EXPECT_EQ(c[11].verb, V::Quit);
    // Anything else is for the game to take or refuse.
    EXPECT_EQ(c[12].verb, V::Game);
    EXPECT_EQ(c[12].words, (std::vector<std::string>{"cut", "perfect"}));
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
    EXPECT_TRUE(parsed("").commands.empty());
    EXPECT_TRUE(parsed("# only\n\n").commands.empty());
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
    struct Case {
        std::string text;
        std::string error;  // what the message starts with
    };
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
        {"wait 1\nwait 2\ntap\n\npress a b c\n", "line 5: press"},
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
    EXPECT_EQ(s.commands[0].arg, INT32_MIN);
    EXPECT_EQ(s.commands[1].arg, INT32_MAX);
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
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(loadScript(dir.file("missing.txt"), s, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
