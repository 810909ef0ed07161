// Runs the built `tovik` program the way a user or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/game_verbs.h"
#include "platform/platform_test_support.h"

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    // `env` is put before the program on the shell line (e.g. "env -u DISPLAY").
    Result tovik(const std::string& args, const std::string& env = "") {
        Result r;
        std::string out = dir.file("stdout"), err = dir.file("stderr");
        std::string cmd = env + " timeout 120 '" TOVIK_BINARY "' " + args + " >'" + out + "' 2>'" + err + "'";
        int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    // A headless run in this test's own data folder.
    Result headless(const std::string& args) {
        return tovik("--headless --seed 7 --data-dir '" + data() + "' " + args);
    }
    std::string data() { return dir.file("data"); }
    std::string script(const std::string& text) {
        std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }

    eng::test::TempDir dir;
};

TEST_F(ProgramTest, HelpDescribesOptionsAndVerbs) {
    Result r = tovik("--help");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* piece : {"--headless", "--frames N", "--dt SECONDS", "--size WxH", "--data-dir DIR", "--seed N",
                              "--script FILE", "--screenshot FILE", "--state FILE", "wait N", "tap X Y",
                              "press OP [ARG]", "hold OP", "tapat NAME", "holdat NAME N", "screenshot FILE", "quit",
                              "xvfb-run"})
        EXPECT_NE(r.out.find(piece), std::string::npos) << piece;
    EXPECT_NE(r.out.find(content::gameVerbHelp()), std::string::npos) << "the game's verbs are listed";
}

TEST_F(ProgramTest, BadArgumentsExitWithStatus2AndSayWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --frames", "--frames needs a value"},
        {"--headless --frames -1", "--frames"},
        {"--headless --frames ten", "'ten'"},
        {"--headless --dt 0", "--dt"},
        {"--headless --dt fast", "'fast'"},
        {"--headless --size 100", "--size"},
        {"--headless --size 0x100", "'0x100'"},
        {"--headless --size 100x", "'100x'"},
        {"--headless --seed -3", "--seed"},
        {"--headless --script", "--script needs a value"},
        {"--bogus", "unknown option --bogus"},
        {"extra", "unexpected argument 'extra'"},
        {"--frames 5", "--frames needs --headless"},
        {"--screenshot a.png", "--screenshot needs --headless"},
        {"--headless=yes", "--headless takes no value"},
    };
    for (const Case& c : cases) {
        Result r = tovik(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
    }
}

TEST_F(ProgramTest, WithoutADisplayTheWindowExits2PointingAtHeadless) {
    Result r = tovik("", "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, HeadlessScreenshotIsAPngOfTheAskedSize) {
    std::string shot = dir.file("shot.png");
    Result r = headless("--frames 3 --size 180x320 --screenshot '" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = slurp(shot);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << stbi_failure_reason();
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
}

TEST_F(ProgramTest, StateFileHoldsFramesStoreShownAndGame) {
    std::string state = dir.file("state.json");
    Result r = headless("--frames 5 --size 270x480 --state '" + state + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(slurp(state), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frame"], 5);
    EXPECT_TRUE(j["store"].is_object());
    EXPECT_TRUE(j["game"].is_object());
    ASSERT_TRUE(j["shown"].is_array());
    for (const auto& b : j["shown"]) {
        EXPECT_TRUE(b["name"].is_string() && b["op"].is_string()) << b.dump();
        EXPECT_TRUE(b["arg"].is_null() || b["arg"].is_number_integer()) << b.dump();
    }
}

TEST_F(ProgramTest, PressOfAButtonThatIsNotShownExits3) {
    std::string path = script("wait 2\n# nothing is bound to this\npress noSuchOperation 4\n");
    Result r = headless("--size 270x480 --script '" + path + "'");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("noSuchOperation"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, PressOfAButtonUnderAPanelExits3NamingThePanel) {
    std::string path = script("wait 2\npress openShopPanel\nwait 2\npress openCityView\n");
    Result r = headless("--size 270x480 --script '" + path + "'");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'cityBtn', is covered by 'shopPanel'"), std::string::npos) << r.err;
}

// The sounds of --state are those of the whole run, across the replay button's reload.
TEST_F(ProgramTest, StateSoundsLastThroughAReload) {
    std::string state = dir.file("state.json");
    std::string path =
        script("press startGame\ncut 1\nwait 400\npress EventsReplayLevel\nwait 5\npress startGame\n");
    Result r = headless("--size 270x480 --script '" + path + "' --state '" + state + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(slurp(state), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    std::vector<std::string> sounds = j["game"]["sounds"];
    EXPECT_EQ(sounds, (std::vector<std::string>{"click", "NormalHit", "metal", "falling", "fall", "click"}));
}

TEST_F(ProgramTest, BadScriptLinesExit2NamingTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"wait 1\nwait soon\n", "line 2"},          // a known verb, malformed
        {"wait 1\n\nnoSuchVerb 1 2\n", "line 3"},  // nobody's verb
    };
    for (const Case& c : cases) {
        Result r = headless("--size 270x480 --script '" + script(c.text) + "'");
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.text << " said: " << r.err;
    }
}

}  // namespace
