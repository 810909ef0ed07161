// Runs the built `tovik` program the way a user or a script would.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/build_id.h"
#include "content/game_verbs.h"
#include "content/scene_values.h"
#include "platform/platform_test_support.h"
#include "support/small_disk.h"

namespace {

// status stays -1 unless the shell itself exited normally, and no test expects that value. Both
// streams are kept whole, so a test can compare a message to the last byte.
struct Result {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened gives an empty
// string, not an error, so callers check the exit status or the content as well.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// googletest builds a new fixture for each test, so tests share no files. Several runs within one
// test do share them: they use the same data folder and overwrite the same stdout, stderr and
// script files.
class ProgramTest : public ::testing::Test {
protected:
    // `env` is put before the program on the shell line (e.g. "env -u DISPLAY").
    Result tovik(const std::string& args, const std::string& env = "") {
        // args goes to the shell as it stands, so a caller must quote any path or pattern in it.
        return run(TOVIK_BINARY, args, env);
    }
    // The program at `binary` (a copy of it elsewhere).
    Result run(const std::string& binary, const std::string& args, const std::string& env = "") {
        Result r;
        std::string out = dir.file("stdout"), err = dir.file("stderr");
        // The prefix comes before timeout, so an environment change reaches both timeout and the
        // program. A run that hangs is ended after 120 seconds, and timeout then exits with 124,
        // which fails the status checks instead of blocking the whole suite.
        std::string cmd = env + " timeout 120 '" + binary + "' " + args + " >'" + out + "' 2>'" + err + "'";
        int rc = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    // A headless run in this test's own data folder.
    Result headless(const std::string& args) {
        // The seed is fixed so that separate runs can be compared with each other, as the pause
        // test does with the hero's position.
        return tovik("--headless --seed 7 --data-dir '" + data() + "' " + args);
    }
    // Gives the path only and creates nothing, so a test can tell from the folder's existence
    // whether the program got as far as making it.
    std::string data() { return dir.file("data"); }
    // Each call writes the same file, so a script lasts only until the next call in the test. The
    // unnamed stream closes at the end of its statement, which puts the text on disk before the
    // program is started.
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
    for (const char* piece :
         {"--headless",      "--frames N",     "--dt SECONDS",      "--size WxH",   "--data-dir DIR",
          "--seed N",        "--script FILE",  "--screenshot FILE", "--state FILE", "wait N",
          "tap X Y",         "press OP [ARG]", "hold OP",           "tapat NAME",   "holdat NAME N",
          "screenshot FILE", "quit",           "background",        "foreground",   "game.paused",
          "xvfb-run"})
        EXPECT_NE(r.out.find(piece), std::string::npos) << piece;
    // The expected text comes from the same function the game content offers, so a new verb needs
    // no edit here, but help that leaves the verbs out fails.
    EXPECT_NE(r.out.find(content::gameVerbHelp()), std::string::npos) << "the game's verbs are listed";
}

TEST_F(ProgramTest, BadArgumentsExitWithStatus2AndSayWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Each fragment must appear somewhere in stderr, so a row may give the whole message or just
    // the part that matters. Several rows sit just outside a limit: 0.34 is above 1/3, 8193 is one
    // more than 8192, and 1e-300 is positive yet below 0.0001.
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
        {"--bogus", "unknown option '--bogus'"},
        {"extra", "unexpected argument 'extra'"},
        {"--frames 5", "--frames needs --headless"},
        {"--screenshot a.png", "--screenshot needs --headless"},
        {"--headless=yes", "--headless takes no value"},
        // Every number is read the same strict way, and in range.
        {"--headless --dt 1e-300", "--dt: '1e-300' is not a frame time in seconds (0.0001 to 1/3)"},
        {"--headless --dt 0.34", "--dt: '0.34'"},
        {"--headless --size 16384x16384",
         "--size: '16384x16384' is not a size WxH in pixels (1 to 8192 each)"},
        {"--headless --size 8193x100", "'8193x100'"},
        {"--headless --frames +5", "--frames: '+5'"},
        {"--headless --autoplay floors:+3", "--autoplay: 'floors:+3'"},
        {"--headless --autoplay 'floors: 3'", "--autoplay: 'floors: 3'"},
        {"--headless --autoplay floors:0x10", "--autoplay: 'floors:0x10'"},
    };
    for (const Case& c : cases) {
        Result r = tovik(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
    }
}

TEST_F(ProgramTest, WithoutADisplayTheWindowExits2PointingAtHeadless) {
    // Both display variables go, and so does XDG_RUNTIME_DIR, where a Wayland socket would be
    // looked for. SDL_VIDEODRIVER goes too, since it could select a driver that needs no display.
    Result r = tovik("", "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2);
    // This has to stop the test: with an empty string, find gives npos and size() - 1 wraps to the
    // same value, so the one-line check below would pass.
    ASSERT_FALSE(r.err.empty());
    // The first newline is also the last character, which means there is exactly one line and it
    // is ended.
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
    // These eight bytes are the PNG signature. They are checked apart from the size because
    // stbi_info also accepts other image formats.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    int w = 0, h = 0, n = 0;
    // stbi_info reads the size from the header without decoding the picture. The sides differ, 180
    // and 320, so a swap of width and height would show.
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << stbi_failure_reason();
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
}

TEST_F(ProgramTest, StateFileHoldsFramesStoreShownAndGame) {
    std::string state = dir.file("state.json");
    Result r = headless("--frames 5 --size 270x480 --state '" + state + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // With exceptions turned off, broken JSON gives a discarded value, which the next line reports
    // as a plain failure.
    nlohmann::json j = nlohmann::json::parse(slurp(state), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frame"], 5);
    EXPECT_TRUE(j["store"].is_object());
    EXPECT_TRUE(j["game"].is_object());
    ASSERT_TRUE(j["shown"].is_array());
    // An empty list passes here; only the form of the entries is checked. A null arg is accepted
    // beside an integer one.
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
    // The second startGame comes after the reload, so the expected list spans both sides of it. A
    // list begun anew by the reload would lack the sounds of the hit and the fall.
    std::string path =
        script("press startGame\ncut 1\nwait 400\npress EventsReplayLevel\nwait 5\npress startGame\n");
    Result r = headless("--size 270x480 --script '" + path + "' --state '" + state + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(slurp(state), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    // The conversion throws if the value is not a list of strings, which googletest reports as a
    // failure of this test.
    std::vector<std::string> sounds = j["game"]["sounds"];
    EXPECT_EQ(sounds, (std::vector<std::string>{"click", "NormalHit", "metal", "falling", "fall", "click"}));
}

TEST_F(ProgramTest, BadScriptLinesExit2NamingTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"wait 1\nwait soon\n", "line 2"},         // a known verb, malformed
        {"wait 1\n\nnoSuchVerb 1 2\n", "line 3"},  // nobody's verb
        {"background\nwait 9\ntap\n", "line 3"},   // input to an app in the background
    };
    for (const Case& c : cases) {
        Result r = headless("--size 270x480 --script '" + script(c.text) + "'");
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.text << " said: " << r.err;
    }
}

// Away and back during a run: the hero stands where he was from the background on, and
// the state says the game is paused until the tap on "Paused".
TEST_F(ProgramTest, BackgroundAndForegroundPauseTheRunUntilTheResumeTap) {
    // Within this test the name hides the fixture's run. Each call plays the same opening from the
    // start and then its own tail, and returns the game part of the final state. EXPECT is used
    // because ASSERT returns without a value, which does not compile in a lambda that returns one.
    auto run = [&](const std::string& tail) {
        std::string state = dir.file("state.json");
        Result r =
            headless("--size 270x480 --script '" + script("press startGame\ncut perfect\nwait 20\n" + tail) +
                     "' --state '" + state + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(slurp(state), nullptr, false)["game"];
    };
    // This run stops where the other three add their tails, so its hero and its count are what
    // theirs are measured against.
    nlohmann::json before = run("");
    nlohmann::json away = run("background\nwait 600\n");
    nlohmann::json back = run("background\nwait 600\nforeground\nwait 120\n");
    nlohmann::json resumed = run("background\nwait 600\nforeground\nwait 120\ntap\nwait 30\n");
    EXPECT_FALSE(before["paused"]);
    EXPECT_TRUE(away["paused"]);
    EXPECT_TRUE(back["paused"]);
    EXPECT_TRUE(back["panels"]["pausePanel"]);
    EXPECT_EQ(away["hero"], before["hero"]);
    EXPECT_EQ(back["hero"], before["hero"]);
    // The tap only starts the 3-2-1: no cut, the hero still stands.
    EXPECT_FALSE(resumed["paused"]);
    // Thirty frames after the tap the countdown is still going, so the game no longer counts as
    // paused although the hero does not move yet.
    EXPECT_GT(resumed["resumeCountdown"].get<double>(), 0);
    EXPECT_EQ(resumed["countNumber"], before["countNumber"]);
    EXPECT_EQ(resumed["hero"], before["hero"]);
}

// A screenshot the disk cannot take: exit 1 with the reason, and no part of a picture left.
TEST_F(ProgramTest, ScreenshotThatCannotBeWrittenExits1AndLeavesNothing) {
    testsupport::SmallDisk small(dir.path() / "small", 16 * 1024);  // far less than a 1080x1920 picture
    struct Case {
        std::string file;
        const char* says;
    };
    // Writing to /dev/full fails with the error of a full disk, so that message is tested even on
    // a machine where the small disk cannot be set up.
    std::vector<Case> cases = {
        {"/dev/full", "cannot write /dev/full (No space left on device)"},
        {dir.file("no/such/folder/shot.png"), "(No such file or directory)"},
    };
    // Without the small disk its case is left out with a note, and the test goes on with the other
    // two.
    if (small.ok())
        cases.push_back({(small.path() / "shot.png").string(), "(No space left on device)"});
    else
        std::printf("[ NOTE ] no full-disk case: %s\n", small.why().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A picture can be asked for by the option or by a script line, and both must fail with
        // the same message and status.
        for (const std::string& how :
             {"--screenshot '" + c.file + "' --frames 2",
              "--script '" + script("wait 2\nscreenshot " + c.file + "\nwait 2\n") + "'"}) {
            Result r = headless(how);
            EXPECT_EQ(r.status, 1) << how;
            EXPECT_NE(r.err.find("cannot write the screenshot '" + c.file + "': "), std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }
    // Clearing up after a failed write must not delete the device or put an ordinary file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    if (small.ok()) {
        EXPECT_TRUE(std::filesystem::is_empty(small.path())) << "a part of a picture was left";
    }
}

// A bad line anywhere stops the run before its first frame: nothing is played, nothing is
// written (not even the data folder).
TEST_F(ProgramTest, BadScriptLinesAreFoundBeforeAnythingRunsOrIsWritten) {
    const std::string play =
        "press startGame\ncut 1\ncut perfect\ncut 0.3\nwait 400\npress buyBuilding\nwait 30\ntapat "
        "Lot0\nwait 60\n";
    // The parser itself refuses "wait soon"; the other five are left for the game's own check of
    // its verbs. Both checks must therefore come before the first frame.
    const char* lastLines[] = {"cut nan", "cut -1", "cut", "ad watch extra", "wait soon", "noSuchVerb 1"};
    for (const char* last : lastLines) {
        SCOPED_TRACE(last);
        const std::string shot = dir.file("shot.png");
        Result r = headless("--size 270x480 --script '" + script(play + last + "\n") + "' --screenshot '" +
                            shot + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("line 10: "), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(data())) << "the data folder was made";
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
    // Neither path is an ordinary file, and /dev/zero would never come to an end if it were read.
    for (const std::string& notAScript : {dir.path().string(), std::string("/dev/zero")}) {
        Result r = headless("--script '" + notAScript + "'");
        EXPECT_EQ(r.status, 2) << notAScript;
        EXPECT_EQ(r.err, "tovik: " + notAScript + ": a script must be a regular file\n");
    }
}

// What reaches the terminal is one line of plain text, whatever the script held.
TEST_F(ProgramTest, MessagesNeverPassControlCharactersToTheTerminal) {
    // The name holds the sequences that set a terminal's title and clear its screen. The line is a
    // well-formed tapat, so it fails only when the object is looked up, hence status 3 and not 2.
    Result r = headless("--script '" + script("wait 1\ntapat \x1b]0;owned\x07\x1b[2J\n") + "'");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("there is no object named '\\x1b]0;owned\\x07\\x1b[2J'"), std::string::npos)
        << r.err;
    // The value is 1, then 3000 zeros, then x: 3002 bytes, the length the message gives although
    // it shows only part of the value.
    r = tovik("--headless --frames 1" + std::string(3000, '0') + "x");
    EXPECT_EQ(r.status, 2);
    EXPECT_LT(r.err.size(), 200u) << "a long argument is cut";
    EXPECT_NE(r.err.find("(3002 bytes)"), std::string::npos) << r.err;
}

// The program found away from its build folder, as a copy would be, with a scene beside it.
TEST_F(ProgramTest, TheProgramStartsOnlyWithTheSceneItsBuildStamped) {
    namespace fs = std::filesystem;
    const std::string copy = content::assetPath("assets/scene.json");  // this build's stamped copy
    const std::string self = std::string("this program is build ") + content::thisBuild().id + " (built in " +
                             content::thisBuild().folder + ")";
    // Only the stamp differs from this build's scene, so nothing else in the file can be the
    // reason for the refusal.
    nlohmann::json other = nlohmann::json::parse(slurp(copy));
    other["build"]["id"] = "0123456789abcdef";
    other["build"]["folder"] = "/elsewhere/build";
    struct Case {
        const char* what;
        std::string scene;  // beside the program; empty: none (it then finds the source tree's)
        std::string says;   // empty: it starts
    } cases[] = {
        {"its own build's scene", slurp(copy), ""},
        {"a scene of another build", other.dump(2),
         "the scene " + dir.file("bin/assets/scene.json") +
             " was made for build 0123456789abcdef (built in /elsewhere/build), and " + self},
        {"no scene beside it", "",
         "the scene " + std::string(TOVIK_SOURCE_DIR) +
             "/assets/scene.json carries no build stamp (it is not "
             "the copy a build makes); " +
             self},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The folder is made anew for each case. Otherwise the last case would find the scene left
        // by the one before it.
        fs::remove_all(dir.file("bin"), ec);
        fs::create_directories(dir.file("bin/assets"));
        // A link gives the program a second path without copying its bytes. Links cannot cross
        // file systems, so a copy is made when the link fails.
        fs::create_hard_link(TOVIK_BINARY, dir.file("bin/tovik"), ec);
        if (ec) fs::copy_file(TOVIK_BINARY, dir.file("bin/tovik"));
        if (!c.scene.empty()) std::ofstream(dir.file("bin/assets/scene.json")) << c.scene;
        // headless() would start the program in the build folder, so the copy is run directly with
        // the options it needs.
        Result r = run(dir.file("bin/tovik"), "--headless --frames 1 --data-dir '" + data() + "'");
        if (c.says.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2);
        const std::string remedy =
            std::string("; build again with cmake --build ") + content::thisBuild().folder +
            ", which brings this program and its scene (" + content::thisBuild().folder +
            "/assets/scene.json) up to date together, and start the program from there\n";
        // The whole of stderr is compared, so the refusal must be this one line with nothing
        // before or after it.
        EXPECT_EQ(r.err, "tovik: " + c.says + remedy);
    }
}

// A start says what matters only: no line for each locked item of the shop.
TEST_F(ProgramTest, AStartLogsNoLineForEachLockedItem) {
    Result r = headless("--frames 5 --size 270x480");
    ASSERT_EQ(r.status, 0) << r.err;
    // The data folder is new, so the missing save is certain to be reported. Comparing all of
    // stderr makes any further line a failure.
    EXPECT_EQ(r.err, "Save file not found in " + data() + "/buildings.fun\n");
    // The log in the data folder must hold the same text as stderr, byte for byte.
    EXPECT_EQ(slurp(data() + "/tovik.log"), r.err);
}

}  // namespace
