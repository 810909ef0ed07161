/*
 * Checks the shop's pages, its background and building switches, and the hiding of the main menu
 * buttons, all on a booted game. The tests press named buttons or call the shop directly, then
 * read back which objects are shown, what the store holds and which sounds were played. Reading
 * the played sounds also empties the list, so a test reads it once before an action to leave only
 * that action's sounds for the comparison. Several tests write the store first, because the shop
 * takes its page, background and coin count from there.
 */
#include "audio/menus.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "run/height_readout.h"
#include "run/run_phase.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

using Strings = std::vector<std::string>;
using ShopPanelsTest = GameFixture;

// Gives the index of the page on show, or -1 when none is. A second shown page fails the test
// without stopping it, and the later index is returned.
int shownPage() {
    int shown = -1;
    for (size_t i = 0; i < shop().shopPanels.size(); ++i)
        if (isShown(shop().shopPanels[i])) {
            EXPECT_EQ(shown, -1) << "two pages shown";
            shown = int(i);
        }
    return shown;
}

TEST_F(ShopPanelsTest, OpensOnTheRememberedPageAcrossRestarts) {
    // Set before the first boot, so that the second boot below finds the page saved by this one.
    keepStore = true;
    boot();
    ASSERT_GE(shop().shopPanels.size(), 5u);
    takePlayedSounds();
    press("openShopPanel");
    EXPECT_EQ(takePlayedSounds(), Strings{"click"});
    EXPECT_EQ(shownPage(), 0);
    for (size_t i = 0; i < shop().shopPanelBtnImages.size(); ++i)
        EXPECT_EQ(shop().shopPanelBtnImages[i]->color, i == 0 ? shop().selected : shop().normal);
    EXPECT_FALSE(isShown(menus().logo));

    tapAt([&] {
        auto r = engine->scene().find("shopTab2")->getComponent<eng::RectTransform>()->screenRect();
        return eng::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    }());
    EXPECT_EQ(takePlayedSounds(), Strings{});  // choosing a page is silent
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(store().getInt(keys::shopPanel), 2);
    press("closeShopPanel");
    EXPECT_TRUE(isShown(menus().logo));

    boot();
    press("openShopPanel");
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(shop().shopPanelBtnImages[2]->color, shop().selected);
}

TEST_F(ShopPanelsTest, AStoredPageOutOfRangeFallsBackToTheFirst) {
    // One value on each side of the valid range. The shop must also write 0 back, so that the bad
    // number does not stay in the store.
    for (int stored : {-1, 99}) {
        store().setInt(keys::shopPanel, stored);
        shop().openShopPanel();
        EXPECT_EQ(shownPage(), 0) << stored;
        EXPECT_EQ(store().getInt(keys::shopPanel), 0);
        shop().closeShopPanel(false);
    }
}

TEST_F(ShopPanelsTest, ClosingRewritesCoinsAndRecoloursValueTexts) {
    // The scene's counters sit on dark plates, so it lists no value texts; the rule is
    // checked on a text of the test's own.
    eng::Text* value = wallet().moneyTexts[0];
    shop().valueTexts = {value};
    shop().openShopPanel();
    EXPECT_EQ(value->color, eng::Color::white());
    store().setInt(keys::money, 123);  // as a skin purchase writes it
    takePlayedSounds();
    // The argument decides only whether the click is heard: the silent close further down passes
    // false. Closing is also what brings the text level with the store and turns it from white to
    // black.
    shop().closeShopPanel(true);
    EXPECT_EQ(takePlayedSounds(), Strings{"click"});
    EXPECT_EQ(value->text(), "123");
    EXPECT_EQ(value->color, eng::Color::black());
    shop().openShopPanel();
    takePlayedSounds();
    shop().closeShopPanel(false);
    EXPECT_EQ(takePlayedSounds(), Strings{});

    // After a run has started the logo stays hidden.
    press("startGame");
    shop().openShopPanel();
    shop().closeShopPanel(true);
    EXPECT_FALSE(isShown(menus().logo));
}

TEST_F(ShopPanelsTest, BackgroundSwitchWrapsAndSurvivesBadStoredValues) {
    auto& bgs = shop().backgrounds;
    ASSERT_EQ(bgs.size(), 3u);
    // The expected values are those of wrapping the stored number into 0..2 and then adding one,
    // again with a wrap. 12 becomes 0 and gives 1; -5 becomes 1 and gives 2; INT32_MAX becomes 1
    // and gives 2. Adding one before the wrap would overflow on the last.
    struct Case {
        int stored, next;
    } cases[] = {{0, 1}, {2, 0}, {12, 1}, {-5, 2}, {INT32_MAX, 2}};
    for (auto c : cases) {
        store().setInt(keys::background, c.stored);
        shop().SwitchBackground();
        EXPECT_EQ(store().getInt(keys::background), c.next) << c.stored;
        for (size_t i = 0; i < bgs.size(); ++i) EXPECT_EQ(isShown(bgs[i]), int(i) == c.next) << c.stored;
    }
    // The last case left 2 in the store, so this press wraps round to 0.
    press("SwitchBackground");
    EXPECT_EQ(store().getInt(keys::background), 0);
}

TEST_F(ShopPanelsTest, SwitchBuildingsFlipsEverySetByItself) {
    auto& sets = shop().backgroundBuildings;
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_TRUE(isShown(sets[0]));
    ASSERT_FALSE(isShown(sets[1]));
    press("SwitchBuildings");
    EXPECT_FALSE(isShown(sets[0]));
    EXPECT_TRUE(isShown(sets[1]));
    sets[1]->setActive(false);  // both hidden: both come back
    shop().SwitchBuildings();
    EXPECT_TRUE(isShown(sets[0]));
    EXPECT_TRUE(isShown(sets[1]));
}

TEST_F(ShopPanelsTest, HideAndRevealTheMainButtons) {
    shop().hideButtons();
    for (auto* o : {menus().logo, heightReadout().counterTextObject, menus().shopBtn, menus().cityBtn})
        EXPECT_FALSE(isShown(o)) << o->name();
    for (auto* o : menus().chestButtons) EXPECT_FALSE(isShown(o));
    shop().RevealButtons();
    EXPECT_TRUE(isShown(menus().shopBtn));
    EXPECT_TRUE(isShown(menus().cityBtn));
    for (auto* o : menus().chestButtons) EXPECT_TRUE(isShown(o));
    EXPECT_TRUE(isShown(menus().logo));
    EXPECT_FALSE(isShown(heightReadout().counterTextObject));

    // firstStart picks which of two objects comes back: the logo while it is false, as above, and
    // the height counter once it is true.
    runPhase().firstStart = true;
    shop().hideButtons();
    shop().RevealButtons();
    EXPECT_FALSE(isShown(menus().logo));
    EXPECT_TRUE(isShown(heightReadout().counterTextObject));
}

}  // namespace
