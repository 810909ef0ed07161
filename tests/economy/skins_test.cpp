/*
 * Checks how a skin's card picks its label, colour and click listeners, how skins are bought,
 * earned and put on, and how the animated preview steps. Most tests write balances, counts and
 * ownership to the store, have the card set itself up through setButton() or by opening the shop,
 * then compare the card, the store and the hero. The number of the worn skin is held in the store
 * and again in skins().skin, and a bad stored number must leave the latter at 0. The preview test
 * runs on plain values and boots no game.
 */
#include "economy/skins.h"

#include <fstream>

#include "content/game_assets.h"
#include "economy/coin_animator.h"
#include "economy/shop.h"
#include "economy/shop_item.h"
#include "economy/wallet.h"
#include "run/beam_walk.h"
#include "run/run_phase.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "support/scene_json.h"

namespace {

using Strings = std::vector<std::string>;

class SkinsTest : public GameFixture {
protected:
    // The argument is the skin's number, which names its card and its ownership key, and need not
    // be its place in the scene's list.
    shopItem& entry(int skin) {
        eng::GameObject* o = engine->scene().findAny("skinCard" + std::to_string(skin));
        EXPECT_NE(o, nullptr);
        return *o->getComponent<shopItem>();
    }
    // Label 0 is on offer, 1 is owned but not worn, 2 is worn; -1 means that none is shown.
    int shownLabel(shopItem& e) {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (e.buttonTexts[size_t(i)]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two labels shown";
                shown = i;
            }
        return shown;
    }
    // Gives the first palette entry equal to the button's colour, or -1. In the cases below, 0
    // goes with a worn skin or one short of deaths, 1 with an affordable one, 2 with too few
    // coins, and 3 with an owned skin or one earned by ads.
    int colourIndex(shopItem& e) {
        for (size_t i = 0; i < skins().colors.size(); ++i)
            if (e.buttonimg->color == skins().colors[i]) return int(i);
        return -1;
    }
    Strings sounds() { return takePlayedSounds(); }
};

TEST_F(SkinsTest, ButtonStateForEveryKindOfSkin) {
    ASSERT_GE(skins().colors.size(), 4u);
    ASSERT_EQ(skins().colors.size(), 4u);
    struct Case {
        const char* what;
        // The price is counted in deaths for skin 2, in watched ads for skin 4 and in coins for
        // the others. Reaching it exactly is enough: 300 coins buy at 300 and 299 do not, while a
        // balance of -5 cannot buy even at price 0.
        int skin, price;
        int owned, equipped, money, deaths, ads;
        int label, colour;
        // A button that must ignore taps has no listeners, and a usable one has two.
        size_t listeners;
        const char* progress;  // "" when not written
    } cases[] = {
        {"equipped", 0, 0, 1, 0, 500, 0, 0, 2, 0, 0, ""},
        {"owned, not worn", 0, 0, 1, 3, 500, 0, 0, 1, 3, 2, ""},
        {"worn coin skin", 3, 800, 1, 3, 0, 0, 0, 2, 0, 0, ""},
        {"affordable", 1, 300, 0, 0, 300, 0, 0, 0, 1, 2, ""},
        {"one coin short", 1, 300, 0, 0, 299, 0, 0, 0, 2, 0, ""},
        {"negative balance", 5, 0, 0, 0, -5, 0, 0, 0, 2, 0, ""},
        {"deaths short", 2, 10, 0, 0, 9999, 9, 0, 0, 0, 0, "9/10"},
        {"deaths reached", 2, 10, 0, 0, 0, 10, 0, 1, 3, 2, "10/10"},
        {"ads short", 4, 3, 0, 0, 9999, 0, 1, 0, 3, 2, "1/3"},
        {"ads reached", 4, 3, 0, 0, 0, 0, 3, 1, 3, 2, "3/3"},
    };
    for (const auto& c : cases) {
        boot();
        shopItem& e = entry(c.skin);
        // The scene's own price is replaced, so the limits tested here do not move with the
        // shipped values.
        e.price = c.price;
        store().setInt(keys::skinOwned(c.skin), c.owned);
        store().setInt(keys::equipedSkin, c.equipped);
        store().setInt(keys::money, c.money);
        store().setInt(keys::deathsN, c.deaths);
        store().setInt(keys::skinUnlock, c.ads);
        // Emptied first, so that an empty text afterwards proves setButton() did not write it.
        if (e.progressText) e.progressText->setText("");
        e.setButton();
        EXPECT_EQ(shownLabel(e), c.label) << c.what;
        EXPECT_EQ(colourIndex(e), c.colour) << c.what;
        EXPECT_EQ(e.button->listenerCount(), c.listeners) << c.what;
        if (e.progressText) {
            EXPECT_EQ(e.progressText->text(), c.progress) << c.what;
        }
        // Setting up the button can itself grant the skin: with 10 deaths or 3 ads reached,
        // ownership goes from 0 to 1 in the store.
        if (c.label == 1) {
            EXPECT_EQ(store().getInt(keys::skinOwned(c.skin)), 1) << c.what;
        }
    }
}

TEST_F(SkinsTest, BuyingPaysEquipsAndReopensTheShop) {
    shopItem& e = entry(1);
    e.price = 300;
    store().setInt(keys::money, 300);
    shop().openShopPanel();
    e.setButton();
    sounds();
    e.button->click();
    // Compared whole and in order, so reopening the shop after the purchase must add no sound of
    // its own.
    EXPECT_EQ(sounds(), (Strings{"money", "click"}));
    EXPECT_EQ(store().getInt(keys::money), 0);
    EXPECT_EQ(store().getInt("1"), 1);
    EXPECT_EQ(store().getInt(keys::equipedSkin), 1);
    EXPECT_EQ(skins().skin, 1);
    EXPECT_EQ(skins().spriteRenderer->sprite(), skins().skinSprites[1]);
    EXPECT_EQ(skins().animator->current(), skins().skinStateNames[1]);
    EXPECT_TRUE(runState().shopPanelShown);
    EXPECT_EQ(shownLabel(e), 2);         // worn now
    EXPECT_EQ(shownLabel(entry(0)), 1);  // skin 0 offers to be worn again
    // The purchase wrote the store directly: the counters catch up when the shop closes.
    EXPECT_EQ(wallet().moneyTexts[0]->text(), "500");
    shop().closeShopPanel(true);
    EXPECT_EQ(wallet().moneyTexts[0]->text(), "0");
}

TEST_F(SkinsTest, TheSkinPageIsSetUpWhenShown) {
    store().setInt(keys::money, 0);
    // The scene's price is kept here, so 100 has to be at least the deaths that skin 2 asks for.
    store().setInt(keys::deathsN, 100);
    press("openShopPanel");
    EXPECT_EQ(store().getInt("2"), 1);  // the deaths skin is earned on the next showing
    shopItem& coin = entry(1);
    EXPECT_EQ(colourIndex(coin), 2);
    // Tapping the button of the worn skin does nothing.
    sounds();
    eng::Rect r = entry(0).button->gameObject()->getComponent<eng::RectTransform>()->screenRect();
    tapAt({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_EQ(sounds(), Strings{});
}

TEST_F(SkinsTest, DeathsSkinKeepsItsLastProgress) {
    shopItem& e = entry(2);
    e.price = 10;
    store().setInt(keys::deathsN, 9);
    e.setButton();
    EXPECT_EQ(e.progressText->text(), "9/10");
    sounds();
    e.button->click();
    EXPECT_EQ(sounds(), Strings{});
    store().setInt(keys::deathsN, 10);
    e.progressText->setText("9/10");  // as the last showing left it
    store().setInt("2", 1);           // earned elsewhere; the text is not rewritten once owned
    // With 10 deaths stored, a rewrite would give "10/10", so the old text shows that the owned
    // skin skipped it.
    e.setButton();
    EXPECT_EQ(e.progressText->text(), "9/10");
    EXPECT_EQ(shownLabel(e), 1);
}

TEST_F(SkinsTest, AdSkinCountsEveryRewardAndIsEarnedAtItsPrice) {
    shopItem& e = entry(4);
    e.price = 3;
    e.setButton();
    // Nothing here calls setButton() again, so each reward has to refresh the card itself. The
    // third brings the count to the price of 3, which must store the ownership and change the
    // label from offer to owned.
    for (int watched = 1; watched <= 3; ++watched) {
        sounds();
        e.button->click();  // click, then the skin ad
        EXPECT_EQ(sounds().front(), "click");
        watchAd();
        EXPECT_EQ(store().getInt(keys::skinUnlock), watched);
    }
    EXPECT_EQ(store().getInt("4"), 1);
    EXPECT_EQ(shownLabel(e), 1);
    EXPECT_EQ(colourIndex(e), 3);
    EXPECT_EQ(e.progressText->text(), "3/3");
}

TEST_F(SkinsTest, EquippingDuringARunChangesOnlyTheLook) {
    // The two skins get different heights, so that an unwanted move of the hero during the run
    // would show.
    skins().skinY[1] = skins().skinY[0] + 0.5f;
    store().setInt("1", 1);
    runPhase().started = true;
    float y = runState().hero.y;
    entry(1).EquipSkin();
    EXPECT_EQ(skins().skin, 1);
    EXPECT_EQ(skins().spriteRenderer->sprite(), skins().skinSprites[1]);
    EXPECT_EQ(runState().hero.y, y);
    // Outside a run the same change also sets the hero's height, and the beam walk's target and
    // distance must follow it, or they would still fit the previous skin.
    runPhase().started = false;
    skins().changeSkin();
    EXPECT_EQ(runState().hero.y, skins().skinY[1]);
    EXPECT_EQ(beamWalk().targetHeight, skins().skinY[1]);
    EXPECT_FLOAT_EQ(beamWalk().florDistance, skins().skinY[1] - beamWalk().startMetalPos);
}

TEST_F(SkinsTest, AStoredSkinTheGameNeverWroteFallsBackToTheFirst) {
    keepStore = true;
    boot();
    store().setInt(keys::equipedSkin, 99);
    boot();
    EXPECT_EQ(skins().skin, 0);
    EXPECT_EQ(skins().spriteRenderer->sprite(), skins().skinSprites[0]);
    store().setInt(keys::equipedSkin, -3);
    // The second bad value is handled without a boot, so changeSkin() must check the stored number
    // each time and not rely on a check made at start.
    skins().changeSkin();
    EXPECT_EQ(skins().skin, 0);
    press("openShopPanel");  // the entries set themselves up without one shown as worn
    EXPECT_EQ(shownLabel(entry(0)), 1);
}

// Skins are worn and drawn by their number, which need not follow the list: with Super Tovik
// numbered 7, a stored 5 (a skin the scene no longer has) falls back to the first.
TEST_F(SkinsTest, ASkinIsKnownByItsNumber) {
    nlohmann::json j = shippedSceneJson();
    // The entry keeps its place in the list and only its number changes, so code that used the
    // place as the number would still accept the stored 5.
    j["economy"]["skins"][5]["number"] = 7;
    std::ofstream(dir / "scene.json") << j.dump();
    sceneFile = (dir / "scene.json").string();
    keepStore = true;
    boot();
    store().setInt(keys::equipedSkin, 5);
    store().setInt("7", 1);
    boot();
    EXPECT_EQ(skins().skin, 0);
    entry(7).EquipSkin();
    EXPECT_EQ(skins().skin, 7);
    EXPECT_EQ(skins().spriteRenderer->sprite()->texture,
              content::gameAssets().run.skin("superTovik")->walk[0]);
    EXPECT_EQ(engine->scene().findAny("skinCard5"), nullptr);
}

TEST(PreviewAnimation, FramesSwitchAfterEachTimeAndRestartAtTheLast) {
    auto s0 = std::make_shared<eng::Sprite>(), s1 = std::make_shared<eng::Sprite>(),
         s2 = std::make_shared<eng::Sprite>();
    std::vector<eng::SpritePtr> sprites{s0, s1, s2};
    eng::Image image;
    // Both values start away from zero, to show that previewRestart() resets them.
    int cur = 5;
    float counter = 1;
    previewRestart(cur, counter, &image, sprites);
    EXPECT_EQ(image.sprite, s0);
    // Times counted from the start of the loop, not lengths of frames: the last sprite stays from
    // 0.2 to 0.35.
    std::vector<float> frames{0.1f, 0.2f, 0.35f};
    std::vector<int> seen;
    for (int f = 0; f < 14; ++f) {
        // The time is compared before the step is added. After four steps it is 0.12, so the fifth
        // shows sprite 1; after seven it is 0.21, so the eighth shows sprite 2; after twelve it is
        // 0.36, so the thirteenth goes back to sprite 0.
        previewStep(frames, cur, counter, &image, sprites, 0.03f);
        seen.push_back(image.sprite == s0 ? 0 : image.sprite == s1 ? 1 : 2);
        EXPECT_EQ(cur, seen.back());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0}));
    EXPECT_NEAR(counter, 0.03f, 1e-6);  // the restart frame adds no time

    // No switch times: the first sprite stays.
    previewRestart(cur, counter, &image, sprites);
    for (int f = 0; f < 100; ++f) previewStep({}, cur, counter, &image, sprites, 0.1f);
    EXPECT_EQ(image.sprite, s0);
    // Fewer sprites than switch times: the image keeps the last one it had.
    std::vector<eng::SpritePtr> one{s0};
    previewRestart(cur, counter, &image, one);
    // Ten steps pass the switches at 0.1 and 0.2, which ask for sprites the list does not have,
    // but stop short of the restart at 0.35.
    for (int f = 0; f < 10; ++f) previewStep(frames, cur, counter, &image, one, 0.03f);
    EXPECT_EQ(image.sprite, s0);
}

}  // namespace
