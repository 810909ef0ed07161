// What the first frame draws and plays, and what the run it starts plays, is made before
// that frame: none of it waits for a job or is made on the spot, whatever the player wears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_assets.h"
#include "content/game_setup.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/sdl/sdl_draw.h"
#include "saved/keys.h"

namespace {

class FirstScreen : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        std::filesystem::remove_all(dir);
        std::string error;
        ASSERT_TRUE(backend.init(1080, 1920, error)) << error;
        options.dataDir = dir.string();
        options.seed = 7;
        options.headless = true;
        options.store = store;
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Sets the game up and draws its first frame.
    void firstFrame() {
        engine = std::make_unique<eng::Engine>();
        std::string error;
        ASSERT_TRUE(content::setupGame(*engine, options, error)) << error;
        engine->frame(1.f / 60, {});
        backend.present(engine->drawList());
        EXPECT_GT(backend.draw()->lastStats().uploads, 20u);
    }
    // The assets not ready when they were needed since `from` (of assetsNotReady), with
    // the given start, one a line.
    static std::string notReadySince(size_t from, const std::string& start = "") {
        const std::vector<std::string> all = content::assetsNotReady();
        std::string out;
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind(start, 0) == 0) out += all[i] + "\n";
        return out;
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovik-first-screen-" + std::to_string(::getpid()));
    std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
    eng::HeadlessBackend backend;
    content::GameOptions options;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(FirstScreen, EverythingItShowsIsMadeBeforeIt) {
    const size_t before = content::assetsNotReady().size();
    firstFrame();
    EXPECT_EQ(notReadySince(before), "");
}

// The title shows the hero in the skin and the items the player chose.
TEST_F(FirstScreen, AlsoWithTheSkinAndItemsAPlayerChose) {
    store->setInt(keys::equipedSkin, 3);
    store->setInt(keys::skinOwned(3), 1);
    for (int type = 0; type < 4; ++type) {
        store->setInt(keys::itemState(keys::itemNumber(type, 0)), 1);  // owned, taken off
        store->setInt(keys::itemState(keys::itemNumber(type, 2)), 2);  // worn
    }
    const size_t before = content::assetsNotReady().size();
    firstFrame();
    EXPECT_EQ(notReadySince(before), "");
}

// A run a tap away plays its sounds (the worn drill, the perfect ladder, the fall, the
// sale) without waiting for them. Headless, nothing is made in the background: whatever
// was not made before the first frame would be made on the spot.
TEST_F(FirstScreen, TheRunItStartsPlaysOnlySoundsMadeBeforeIt) {
    store->setInt(keys::itemState(keys::itemNumber(0, 0)), 1);
    store->setInt(keys::itemState(keys::itemNumber(0, 3)), 2);  // another drill
    options.autoplay = "floors:12";
    const size_t before = content::assetsNotReady().size();
    firstFrame();
    for (int f = 0; f < 60 * 120 && content::autoplayRuns() < 2; ++f) {
        eng::RawInput in;
        content::autoplayInput(in);
        engine->frame(1.f / 60, in);
    }
    EXPECT_EQ(content::autoplayRuns(), 2);  // one sold, one placed in the city
    EXPECT_EQ(notReadySince(before, "sound."), "");
}

}  // namespace
