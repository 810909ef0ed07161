// One modal layer on top at a time, the one dimmer right under it over everything else,
// and the run held under every full-screen panel.
#include "audio/menus.h"
#include "economy/chest_script.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "run/fall_and_game_over.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace {

using screens::takesTap;
using screens::topName;

class ModalLayers : public GameFixture {
protected:
    eng::GameObject* find(const std::string& name) { return engine->scene().findAny(name); }
    void tapObject(const std::string& name) {
        eng::GameObject* o = engine->scene().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        tapAt(screens::centreOf(o));
    }
    eng::GameObject* dimmer() { return ModalStack::instance->dimmer; }
    // The dimmer is shown, fills the screen and lies right under the layer on top, which is
    // drawn last.
    void expectDimmerUnderTop() {
        ASSERT_NE(ModalStack::top(), nullptr);
        eng::GameObject* top = screens::topLayer();
        ASSERT_TRUE(isShown(dimmer()));
        eng::Rect r = dimmer()->getComponent<eng::RectTransform>()->screenRect();
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.w, float(eng::Screen::width));
        EXPECT_EQ(r.h, float(eng::Screen::height));
        EXPECT_EQ(dimmer()->parent(), top->parent());
        EXPECT_EQ(dimmer()->siblingIndex() + 1, top->siblingIndex());
        EXPECT_EQ(size_t(top->siblingIndex()) + 1, top->parent()->children().size()) << top->name();
    }
};

TEST_F(ModalLayers, TheDiamondsOfferOverAnItemDialogCoversTheDialogAndItsCloseButton) {
    store().setInt(keys::diamonds, 0);
    press("openShopPanel");
    press("openPanel");  // any page first, then the faces
    shop().openPanel(3);
    step();
    tapObject("item2_1");  // a locked item sold for diamonds
    ASSERT_TRUE(isShown(itemsAndQuests().itemDialog));
    EXPECT_EQ(topName(), "itemDialog");
    expectDimmerUnderTop();
    EXPECT_EQ(ModalStack::covering(find("shopClose")), ModalStack::top());
    EXPECT_FALSE(takesTap(find("shopClose")));

    press("Unlock");  // too few diamonds: the offer opens over the dialog
    ASSERT_TRUE(isShown(wallet().diamondsPanel));
    EXPECT_TRUE(isShown(itemsAndQuests().itemDialog));
    EXPECT_EQ(topName(), "diamondsPanel");
    expectDimmerUnderTop();
    EXPECT_EQ(ModalStack::instance->layers().size(), 3u);
    EXPECT_FALSE(takesTap(find("itemDialogClose")));
    EXPECT_FALSE(takesTap(find("itemDialogUnlock")));
    EXPECT_TRUE(takesTap(find("diamondsPanelClose")));
    // A tap where the dialog's close button lies lands on the offer's (they share the corner).
    tapAt(screens::centreOf(find("itemDialogClose")));
    EXPECT_FALSE(isShown(wallet().diamondsPanel));
    EXPECT_TRUE(isShown(itemsAndQuests().itemDialog));
    EXPECT_EQ(topName(), "itemDialog");
    expectDimmerUnderTop();
    EXPECT_TRUE(takesTap(find("itemDialogClose")));
    press("closeItemDialog");
    EXPECT_EQ(topName(), "shopPanel");
    press("closeShopPanel");
    EXPECT_EQ(ModalStack::top(), nullptr);
    EXPECT_FALSE(isShown(dimmer()));
    EXPECT_TRUE(takesTap(find("startButton")));
}

TEST_F(ModalLayers, EveryPanelDimsTheWholeScreenTheWalletCountersIncluded) {
    struct Case {
        const char* open;
        const char* layer;
        float dim;
    } cases[] = {
        {"openShopPanel", "shopPanel", 0.6f},
        {"openChestPanel", "chestPanel0", 0.72f},
        {"openSoundMenu", "soundMenu", 0.55f},
    };
    for (const Case& c : cases) {
        press(c.open);
        EXPECT_EQ(topName(), c.layer);
        expectDimmerUnderTop();
        EXPECT_EQ(dimmer()->getComponent<eng::Image>()->color.a, c.dim) << c.layer;
        for (const char* counter : {"moneyCounter", "diamondCounter"}) {
            EXPECT_NE(ModalStack::covering(find(counter)), nullptr) << c.layer << " " << counter;
            EXPECT_EQ(eng::uiHitTest(screens::centreOf(find(counter))), dimmer())
                << c.layer << " " << counter;
        }
        // Each closes from its own close button.
        eng::Button* close = nullptr;
        for (const char* op : {"closeShopPanel", "closeChestPanel", "closeSoundMenu"})
            if (!close) close = shownButton(op);
        ASSERT_NE(close, nullptr);
        tapAt(screens::centreOf(close->gameObject()));
        EXPECT_EQ(ModalStack::top(), nullptr) << c.layer;
    }
}

TEST_F(ModalLayers, ASecondTapOnTheSettingsButtonClosesTheMenuItOpened) {
    const eng::Vec2 gear = screens::centreOf(find("soundMenuBtn"));
    tapAt(gear);
    ASSERT_EQ(topName(), "soundMenu");
    // The button over the dimmer stands where the bar's one does, undimmed.
    EXPECT_EQ(screens::centreOf(find("soundMenuToggle")), gear);
    EXPECT_TRUE(takesTap(find("soundMenuToggle")));
    tapAt(gear);
    EXPECT_FALSE(isShown(menus().soundMenu));
    EXPECT_EQ(ModalStack::top(), nullptr);
    EXPECT_TRUE(takesTap(find("shopBtn"))) << "the bar's buttons are back";
}

class HeldRun : public ModalLayers {
protected:
    void SetUp() override {
        ModalLayers::SetUp();
        skipFirstMoveHint();
        press("startGame");
    }
};

TEST_F(HeldRun, EveryFullScreenPanelStopsTheWalk) {
    for (const screens::PanelOps& c : screens::kBarPanels) {
        press(c.open);
        const eng::Vec3 at = runState().hero;
        step(600);  // long enough to walk off the beam twice
        EXPECT_EQ(runState().hero, at) << c.open;
        EXPECT_FALSE(runState().isFalling) << c.open;
        press(c.close);
        step(3);
        EXPECT_NE(runState().hero.x, at.x) << c.close;
    }
}

TEST_F(HeldRun, AFallStandsStillUnderThePanelAndEndsAfterIt) {
    walkOff();  // before the first cut: no continue offer
    ASSERT_FALSE(isShown(fallAndGameOver().fallPanel));
    step(5);
    press("openChestPanel");
    const eng::Vec3 at = runState().hero;
    step(600);
    EXPECT_EQ(runState().hero, at);
    EXPECT_FALSE(runState().built);
    press("closeChestPanel");
    untilGameOver();
    EXPECT_TRUE(runState().gameOverPanelShown);
}

TEST_F(HeldRun, TheContinueOfferAndTheGameOverLetTheFallGoOn) {
    runTower().countNumber = 5;  // enough for the offer on a fresh install
    walkOff();
    ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    EXPECT_EQ(topName(), "fallPanel");
    EXPECT_FALSE(ModalStack::runHeld());
    const float y = runState().hero.y;
    step(10);
    EXPECT_LT(runState().hero.y, y);
    untilGameOver();
    EXPECT_EQ(topName(), "gameOverPanel");
    EXPECT_FALSE(ModalStack::runHeld());
}

}  // namespace
