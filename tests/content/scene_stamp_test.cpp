/*
 * Checks that a scene is accepted only by the program build whose id it carries. The first test
 * feeds hand-made stamps to checkSceneStamp and compares the whole refusal text, so a change of
 * wording there must be made here too. The second takes the real copy beside the program through
 * loadSceneValues, and shows that a bad value is reported under the source path held in the stamp.
 */
#include "content/scene_stamp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/scene_values.h"
#include "platform/platform_test_support.h"
#include "support/scene_json.h"

namespace {

using nlohmann::json;

// The id decides, not the folder: the first case below carries the folder /elsewhere and is still
// taken because its id matches.
const content::BuildId kThisBuild{"1111aaaa2222bbbb", "/src/build/test"};

// Each inner list is a pair starting with a string, which is why nlohmann builds objects here and
// not arrays.
json stamped(json stamp) { return {{"build", std::move(stamp)}, {"run", {{"speed", 1}}}}; }

TEST(SceneStamp, OnlyASceneOfThisBuildIsTaken) {
    const std::string path = "/x/assets/scene.json";
    const std::string self = "this program is build 1111aaaa2222bbbb (built in /src/build/test)";
    const std::string remedy =
        "; build again with cmake --build /src/build/test, which brings this program and its scene "
        "(/src/build/test/assets/scene.json) up to date together, and start the program from there";
    struct Case {
        const char* what;
        json root;
        std::string error;  // empty: taken
    } cases[] = {
        {"this build's",
         stamped({{"id", "1111aaaa2222bbbb"}, {"folder", "/elsewhere"}, {"source", "/a/scene.json"}}), ""},
        {"another build's",
         stamped({{"id", "9999ffff0000eeee"}, {"folder", "/old/build"}, {"source", "/a/scene.json"}}),
         "the scene " + path + " was made for build 9999ffff0000eeee (built in /old/build), and " + self +
             remedy},
        {"the source file",
         {{"run", {{"speed", 1}}}},
         "the scene " + path + " carries no build stamp (it is not the copy a build makes); " + self +
             remedy},
        {"no object", json::array({1, 2}),
         "the scene " + path + " carries no build stamp (it is not the copy a build makes); " + self +
             remedy},
        {"a stamp without its source", stamped({{"id", "1111aaaa2222bbbb"}, {"folder", "/f"}}),
         "the scene " + path +
             " has a broken build stamp (\"build\" must hold the strings \"id\", \"folder\" and "
             "\"source\"); " +
             self + remedy},
        {"a stamp that is no object", stamped("1111aaaa2222bbbb"),
         "the scene " + path +
             " has a broken build stamp (\"build\" must hold the strings \"id\", \"folder\" and "
             "\"source\"); " +
             self + remedy},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that text left by one case cannot satisfy the next.
        std::string source, error;
        EXPECT_EQ(content::checkSceneStamp(c.root, path, kThisBuild, source, error), c.error.empty())
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // A refused scene must leave source empty, even when its stamp names one, as that of the
        // other build does.
        EXPECT_EQ(source, c.error.empty() ? "/a/scene.json" : "") << c.what;
    }
}

// The scene the tests read is the build's stamped copy, of this program's build; its values
// are told by the source file the copy was made from.
TEST(SceneStamp, TheBuildsCopyLoadsAndNamesItsSourceInValueErrors) {
    const std::string copy = content::assetPath("assets/scene.json");
    const json scene = shippedSceneJson();
    // Stops here if parsing failed, since the const lookups below need the keys to exist.
    ASSERT_FALSE(scene.is_discarded());
    EXPECT_EQ(scene["build"]["id"], content::thisBuild().id);
    EXPECT_EQ(copy, std::string(content::thisBuild().folder) + "/assets/scene.json");
    const std::string source = scene["build"]["source"];
    EXPECT_EQ(source, std::string(TOVIK_SOURCE_DIR) + "/assets/scene.json");

    content::SceneValues values;
    std::string error;
    EXPECT_TRUE(content::loadSceneValues(copy, values, error)) << error;

    eng::test::TempDir dir;
    // The copy keeps its valid stamp, so the load gets past the stamp check and fails on the speed
    // alone.
    json broken = scene;
    broken["run"]["speed"] = -1;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir.file("scene.json")) << broken.dump();
    EXPECT_FALSE(content::loadSceneValues(dir.file("scene.json"), values, error));
    EXPECT_EQ(error, source + ": field run.speed: must be above 0");
}

}  // namespace
