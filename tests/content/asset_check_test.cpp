/*
 * Checks that the game's scene values and its planned assets agree. One table-driven test takes
 * the shipped values and the planned assets, changes one side or both, and compares the lines from
 * missingAssets with the expected ones. A second test writes a changed scene file to a temporary
 * folder and runs setupGame on it, so the same kind of line has to come back as the start-up
 * error.
 */
#include "content/asset_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/game_setup.h"
#include "platform/log.h"
#include "support/scene_json.h"

namespace {

using V = std::vector<std::string>;
using content::EconomyValues;

// A failed read is reported but does not end the test, since a fatal ASSERT cannot be used in a
// function that returns a value.
content::SceneValues shippedValues() {
    nlohmann::json j = shippedSceneJson();
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    EXPECT_TRUE(content::readSceneValues(in, v));
    return v;
}

// The name equals the id, so an expected line quoting "tiara" matches whichever of the two the
// message prints.
EconomyValues::Item newItem(const std::string& id, int number) {
    EconomyValues::Item it;
    it.id = id;
    it.number = number;
    it.name = id;
    return it;
}

TEST(AssetCheck, NamesEverySkinItemBackgroundAndSoundWithoutItsPictureOrClip) {
    struct Case {
        const char* what;
        std::function<void(content::SceneValues&, content::GameAssets&)> change;
        // The whole result, in order; an empty list means nothing may be reported, so an extra
        // line fails the case too.
        V lines;
    } cases[] = {
        {"as shipped", [](auto&, auto&) {}, {}},
        {"a new hat",
         [](auto& v, auto&) { v.economy.itemTypes[1].items.push_back(newItem("tiara", 105)); },
         {"item \"tiara\" (Hats) has no picture"}},
        {"a hat among the drills",
         [](auto& v, auto&) { v.economy.itemTypes[0].items.push_back(newItem("topHat", 5)); },
         {"item \"topHat\" (Drills) has a picture drawn for the Hats"}},
        {"a picture gone",
         [](auto&, auto& a) { a.run.items.at("crown").icon = nullptr; },
         {"item \"crown\" (Hats) has no picture"}},
        {"a new skin",
         [](auto& v, auto&) {
             v.economy.skins.push_back({"pirate", 6, "Pirate", 10});
         },
         {"skin \"pirate\" (number 6) has no picture"}},
        {"a new background",
         [](auto& v, auto&) {
             v.economy.backgrounds.push_back({"dawn", 3});
         },
         {"background \"dawn\" (number 3) has no picture"}},
        {"a clip gone, and a skin's frames",
         [](auto&, auto& a) {
             for (auto& clip : a.sound.clips)
                 if (clip && clip->name == "FlameHit") clip = nullptr;
             // Emptying the walk frames is enough for the skin to count as having no picture. Its
             // line comes before the sound's, though the clip was removed first.
             a.run.skins.at("ninja").walk.clear();
         },
         {"skin \"ninja\" (number 3) has no picture", "sound \"FlameHit\" has no clip"}},
    };
    content::AssetRecipes recipes;
    const content::GameAssets planned = content::planGameAssets(recipes);
    for (const Case& c : cases) {
        content::SceneValues v = shippedValues();
        // Each case changes its own copy, so a picture removed in one is back for the next while
        // planning runs only once.
        content::GameAssets a = planned;
        c.change(v, a);
        EXPECT_EQ(content::missingAssets(v, a), c.lines) << c.what;
    }
}

// An item added to the scene data before its picture is drawn stops start-up (the program
// exits 2 with the line).
TEST(AssetCheck, AnItemWithoutItsPictureStopsStartUp) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tovik-asset-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    nlohmann::json j = shippedSceneJson();
    // addItem changes j and returns the index of the type it added to, so this has to run before j
    // is written out below.
    const std::string type = j["economy"]["items"]["types"][addItem(j, "tiara")]["name"];
    std::ofstream(dir / "scene.json") << j.dump();
    eng::setLogToStderr(false);
    eng::Engine engine;
    content::GameOptions opt;
    opt.dataDir = dir.string();
    opt.seed = 1;
    opt.headless = true;
    opt.memoryStore = true;
    opt.sceneFile = (dir / "scene.json").string();
    std::string error;
    EXPECT_FALSE(content::setupGame(engine, opt, error));
    EXPECT_EQ(error, "assets: item \"tiara\" (" + type + ") has no picture");
    // Reached even when the checks above fail, as EXPECT lets the test go on.
    fs::remove_all(dir);
}

}  // namespace
