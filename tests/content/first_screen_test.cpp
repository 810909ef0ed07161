/*
 * Boots the game on the headless backend and checks that its first frame leaves no more assets
 * unready than before setup. A second test compares the list of first-screen assets with the names
 * in the asset plan.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/game_assets.h"
#include "content/game_setup.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/sdl/sdl_draw.h"

namespace {

// What the first frame draws and plays is made before it: drawing it waits for no job.
TEST(FirstScreen, EverythingItShowsAndPlaysIsMadeBeforeIt) {
    // The process id keeps test runs that overlap from sharing a directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tovik-first-screen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    eng::setLogToStderr(false);
    eng::HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.init(1080, 1920, error)) << error;
    // A baseline rather than zero, so whatever already counted as not ready before setup does not
    // fail the test.
    const size_t before = content::assetsNotReady();
    {
        // The inner scope destroys the engine before the data directory is removed and while the
        // backend still exists.
        eng::Engine engine;
        content::GameOptions o;
        o.dataDir = dir.string();
        o.seed = 7;
        o.headless = true;
        o.memoryStore = true;
        ASSERT_TRUE(content::setupGame(engine, o, error)) << error;
        engine.frame(1.f / 60, {});
        backend.present(engine.drawList());
        // Shows that the frame really drew pictures; an empty frame could pass the next check for
        // nothing.
        EXPECT_GT(backend.draw()->lastStats().uploads, 20u);
        EXPECT_EQ(content::assetsNotReady(), before);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The list names assets that exist.
TEST(FirstScreen, ListsOnlyAssetsThatExist) {
    content::AssetRecipes recipes;
    content::planGameAssets(recipes);
    std::set<std::string> names;
    for (const art::ArtRecipe& r : recipes.art.recipes()) names.insert(r.name);
    for (const SoundRecipe& r : recipes.sounds) names.insert("sound." + r.clip->name);
    for (const std::string& n : content::firstScreenAssets()) EXPECT_TRUE(names.count(n)) << n;
    // A set drops duplicates, so its size reaches the sum of both lists only if no name occurs
    // twice.
    EXPECT_EQ(names.size(), recipes.art.recipes().size() + recipes.sounds.size());  // names are unique
}

}  // namespace
