// The screen matrix: from each view of the game, press every button that is shown and that
// nothing covers, one at a time, and after every frame check what must always hold:
//   - at most one modal layer on top: the dimmer right under it, every other layer under the
//     dimmer, and no button outside the top layer takes a tap;
//   - no logo with the city view;
//   - the hero stands still while a full-screen panel holds the run;
//   - no coins or diamonds go without what they paid for in view (a chest's opening runs
//     with its panel shown);
//   - and from there the game always gets back to the title screen.
// Each press starts from a new game (its city holds a building on lot 1, so that placing
// offers a replacement too), reaches the view the way a player does, and a dialog that a
// press opens over the view has its buttons pressed in turn as well. The way back is the
// player's too: take what is on top away by its close operation (the game over's is the
// sale), close the city view, let a run end.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/menus.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "economy/chest_script.h"
#include "economy/skins.h"
#include "platform/ad_network.h"
#include "platform/data_dir.h"
#include "run/continue_and_replay.h"
#include "run/cut_prediction.h"
#include "run/fall_and_game_over.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "support/game_fixture.h"
#include "support/screen_checks.h"
#include "ui/shown.h"

namespace {

enum class View {
    Title,
    MidRun,
    FallingWithOffer,
    GameOver,
    CityView,
    Placing,
    ShopPage0,
    ShopPage1,
    ShopPage2,
    ShopPage3,
    ShopPage4,
    Chest0,
    Chest1,
    SoundMenu,
    AdShown,
};

const char* name(View v) {
    static const char* names[] = {"Title",     "MidRun",    "FallingWithOffer", "GameOver",  "CityView",
                                  "Placing",   "ShopPage0", "ShopPage1",        "ShopPage2", "ShopPage3",
                                  "ShopPage4", "Chest0",    "Chest1",           "SoundMenu", "AdShown"};
    return names[int(v)];
}

// Something to press: a UI button, a lot of the placing view, or (in the ad) letting it run.
struct Target {
    std::string name;
    bool lot = false;
    bool watchAd = false;
};

class ScreenMatrix : public GameFixture, public ::testing::WithParamInterface<View> {
protected:
    // --- Frames, each one checked -------------------------------------------------------

    void frame(eng::RawInput in) override {
        const eng::GameObject* before = &hero();
        const eng::Vec3 heroAt = runState().hero;
        const bool held = ModalStack::runHeld();
        const int skin = skins().skin;  // a new skin stands the hero at its own height
        const int money = store().getInt(keys::money), diamonds = store().getInt(keys::diamonds);
        GameFixture::frame(in);
        ++frames_;
        if (HasFatalFailure()) return;
        const std::string where = std::string(name(GetParam())) + " / " + pressing_ + ": ";
        expectOneLayerOnTop(where);
        EXPECT_FALSE(isShown(menus().logo) && runState().cityPanelShown)
            << where << "the logo over the city view";
        if (held && ModalStack::runHeld() && &hero() == before && skins().skin == skin) {
            EXPECT_EQ(runState().hero, heroAt) << where << "the hero moved under " << screens::topName();
        }
        const bool paid = store().getInt(keys::money) < money || store().getInt(keys::diamonds) < diamonds;
        if (paid) {
            EXPECT_TRUE(purchaseInView()) << where << "paid with nothing to show for it";
        }
        for (chestScript* c : chests()) {
            if (!c->opening()) continue;
            EXPECT_TRUE(isShown(c->chestPanel)) << where << "an opening behind a closed panel";
        }
    }
    // --- The invariants -----------------------------------------------------------------

    void expectOneLayerOnTop(const std::string& where) {
        ModalStack* stack = ModalStack::instance;
        ASSERT_NE(stack, nullptr);
        eng::GameObject* dimmer = stack->dimmer;
        ModalLayer* top = ModalStack::top();
        // Every layer that shows is in the stack.
        for (eng::GameObject* o : dimmer->parent()->children()) {
            auto* l = o->getComponent<ModalLayer>();
            if (!l || !o->activeSelf()) continue;
            const auto& ls = stack->layers();
            EXPECT_NE(std::find(ls.begin(), ls.end(), l), ls.end())
                << where << o->name() << " shows unstacked";
        }
        if (!top) {
            EXPECT_FALSE(isShown(dimmer)) << where;
            return;
        }
        eng::GameObject* root = top->gameObject();
        ASSERT_TRUE(isShown(root)) << where;
        ASSERT_TRUE(isShown(dimmer)) << where << "no dimmer under " << root->name();
        EXPECT_EQ(size_t(root->siblingIndex()) + 1, root->parent()->children().size())
            << where << root->name();
        EXPECT_EQ(dimmer->siblingIndex() + 1, root->siblingIndex()) << where << root->name();
        for (ModalLayer* l : stack->layers()) {
            if (l == top) continue;
            EXPECT_LT(l->gameObject()->siblingIndex(), dimmer->siblingIndex())
                << where << l->gameObject()->name() << " over the dimmer";
        }
    }
    // No button outside the layer on top takes a tap (checked after each press settles).
    void expectCoveredButtonsRefuse(const std::string& where) {
        if (!ModalStack::top()) return;
        for (eng::Button* b : shownButtons()) {
            if (!ModalStack::covering(b->gameObject())) continue;
            EXPECT_FALSE(screens::takesTap(b->gameObject()))
                << where << b->gameObject()->name() << " takes a tap under " << screens::topName();
        }
    }
    bool purchaseInView() {
        for (chestScript* c : chests())
            if (isShown(c->chestPanel) && !c->pickedItems.empty()) return true;
        return runState().shopPanelShown || runState().cityPanelShown;
    }
    bool atTitle() {
        return !runState().started && !runState().ready && !runState().isFalling && !runState().built &&
               !ModalStack::top() && !runState().cityPanelShown &&
               isShown(continueAndReplay().instructionText) && !eng::ads::MobileAds::overlayShown();
    }

    // --- What is on screen --------------------------------------------------------------

    std::vector<chestScript*> chests() {
        std::vector<chestScript*> out;
        for (const char* n : {"ordinaryChest", "premiumChest"})
            if (eng::GameObject* o = engine->scene().findAny(n))
                out.push_back(o->getComponent<chestScript>());
        return out;
    }
    static void collect(eng::GameObject* o, std::vector<eng::Button*>& out) {
        if (!o->activeSelf()) return;
        if (auto* b = o->getComponent<eng::Button>(); b && b->enabled() && b->interactable) out.push_back(b);
        for (auto* ch : o->children()) collect(ch, out);
    }
    std::vector<eng::Button*> shownButtons() {
        std::vector<eng::Button*> out;
        for (eng::Canvas* c : engine->scene().canvases())
            if (c->isActiveAndEnabled()) collect(c->gameObject(), out);
        return out;
    }
    static bool onScreen(eng::Vec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x < float(eng::Screen::width) && p.y < float(eng::Screen::height);
    }
    // The shown button bound to op (and arg) that a tap reaches, or null.
    eng::Button* uncovered(const std::string& op, std::optional<int> arg = std::nullopt) {
        for (eng::Button* b : shownButtons())
            if (b->operation() == op && (!arg || b->argument() == arg) && screens::takesTap(b->gameObject()))
                return b;
        return nullptr;
    }
    void pressOp(const std::string& op, std::optional<int> arg = std::nullopt) {
        eng::Button* b = uncovered(op, arg);
        ASSERT_NE(b, nullptr) << name(GetParam()) << ": no uncovered button for " << op;
        tapAt(screens::centreOf(b->gameObject()));
    }
    eng::Vec2 lotPoint(int k) {
        eng::GameObject* lot = engine->scene().findAny("Lot" + std::to_string(k));
        return eng::Camera::main()->worldToScreen(lot->transform().position());
    }
    std::vector<Target> targets() {
        std::vector<Target> out;
        for (eng::Button* b : shownButtons()) {
            eng::GameObject* o = b->gameObject();
            eng::Rect r = o->getComponent<eng::RectTransform>()->screenRect();
            if (r.w <= 0 || r.h <= 0 || !onScreen(screens::centreOf(o)) || !screens::takesTap(o)) continue;
            out.push_back({o->name()});
        }
        if (isShown(lots().buildingPlacers))
            for (int k = 0; k < kCityLots; ++k)
                if (onScreen(lotPoint(k)) && !eng::uiHitTest(lotPoint(k)))
                    out.push_back({"Lot" + std::to_string(k), true});
        if (eng::ads::MobileAds::overlayShown()) out.push_back({"(watch the ad)", false, true});
        return out;
    }

    // --- Reaching a view and getting back ------------------------------------------------

    void cutTo(int floors) {
        for (int i = 0; i < 20000 && runState().countNumber < floors && !HasFatalFailure(); ++i) {
            ASSERT_FALSE(runState().isFalling) << "fell on the way to " << floors << " floors";
            if (tapWouldCut() && drillToBeamEndAfterStep(dt) <= perfectStreak().perfectCriteria * 0.5f)
                tapAt({float(eng::Screen::width) / 2, float(eng::Screen::height) / 2});
            else
                step();
        }
    }
    void untilFalling() {
        for (int i = 0; i < 20000 && !runState().isFalling && !HasFatalFailure(); ++i) step();
        ASSERT_TRUE(runState().isFalling);
    }
    void reach(View v) {
        pressing_ = "(reaching the view)";
        switch (v) {
            case View::Title:
                break;
            case View::MidRun:
                pressOp("startGame");
                cutTo(1);
                break;
            case View::FallingWithOffer:
                pressOp("startGame");
                // Enough floors for the offer: above half the best.
                cutTo(store().getInt(keys::highScore) / 2 + 1);
                untilFalling();
                ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
                break;
            case View::GameOver:
            case View::Placing:
                pressOp("startGame");
                cutTo(1);
                untilFalling();
                for (int i = 0; i < 2000 && !runState().gameOverPanelShown && !HasFatalFailure(); ++i) step();
                ASSERT_TRUE(runState().gameOverPanelShown);
                if (v == View::Placing) pressOp("buyBuilding");
                break;
            case View::CityView:
                pressOp("openCityView");
                break;
            case View::ShopPage0:
            case View::ShopPage1:
            case View::ShopPage2:
            case View::ShopPage3:
            case View::ShopPage4:
                pressOp("openShopPanel");
                pressOp("openPanel", int(v) - int(View::ShopPage0));
                break;
            case View::Chest0:
            case View::Chest1:
                pressOp("openChestPanel", 0);
                if (v == View::Chest1) pressOp("openChestPanel", 1);
                break;
            case View::SoundMenu:
                pressOp("openSoundMenu");
                break;
            case View::AdShown:
                reach(View::FallingWithOffer);
                pressOp("ShowRewardedAdSaveTovik");
                for (int i = 0; i < 60 && !eng::ads::MobileAds::overlayShown(); ++i) step();
                ASSERT_TRUE(eng::ads::MobileAds::overlayShown());
                break;
        }
        step(2);
    }
    // The player's way back to the title screen; false if it takes too long.
    bool wayBack() {
        pressing_ += " (on the way back)";
        for (int f = 0; f < 20000 && !HasFatalFailure(); ++f) {
            if (atTitle()) return true;
            if (eng::ads::MobileAds::overlayShown()) {
                eng::ads::MobileAds::closeOverlay();
                step();
                continue;
            }
            bool opening = false;
            for (chestScript* c : chests()) opening |= c->opening();
            if (opening) {
                step();
                continue;
            }
            // What is on top goes by its own close operation (a game over by selling).
            if (eng::Button* close = screens::closeOfTop()) {
                tapAt(screens::centreOf(close->gameObject()));
            } else if (ModalStack::top()) {
                step();  // its way out shows in a moment
            } else if (eng::Button* city = runState().cityPanelShown ? uncovered("closeCityView") : nullptr) {
                tapAt(screens::centreOf(city->gameObject()));
            } else if (runState().ready) {
                tapAt({float(eng::Screen::width) / 2, float(eng::Screen::height) / 2});
            } else {
                step();  // a run in play ends when he walks off the beam
            }
        }
        return atTitle();
    }

    // Presses a target and lets what it started settle, checking the buttons under the top.
    void press(const Target& t, const std::string& path, bool counted = true) {
        pressing_ = path;
        if (t.watchAd) {
            for (int f = 0; f < 600 && eng::ads::MobileAds::overlayShown(); ++f) step();
        } else if (t.lot) {
            tapAt(lotPoint(std::stoi(t.name.substr(3))));
        } else {
            eng::GameObject* o = engine->scene().find(t.name);
            ASSERT_NE(o, nullptr) << name(GetParam()) << " / " << path << ": it is gone";
            ASSERT_TRUE(screens::takesTap(o)) << name(GetParam()) << " / " << path << ": it is covered now";
            tapAt(screens::centreOf(o));
        }
        presses_ += counted ? 1 : 0;
        expectCoveredButtonsRefuse(std::string(name(GetParam())) + " / " + path + ": ");
        step(90);  // what it started settles (an opening, a rise, an ad loading)
        expectCoveredButtonsRefuse(std::string(name(GetParam())) + " / " + path + " (settled): ");
    }
    // From the view, the prefix pressed first; then each target in turn, and the way back.
    void pressEach(const std::vector<Target>& prefix, const std::vector<Target>& all,
                   std::vector<std::pair<Target, std::vector<Target>>>* opened) {
        std::string path;
        for (const Target& p : prefix) path += p.name + " > ";
        for (size_t i = 0; i < all.size() && !HasFatalFailure(); ++i) {
            fresh();
            reach(GetParam());
            for (const Target& p : prefix) press(p, path + "(again)", false);
            ASSERT_FALSE(HasFatalFailure());
            eng::GameObject* before = screens::topLayer();
            press(all[i], path + all[i].name);
            ASSERT_FALSE(HasFatalFailure());
            // A dialog that opened over the view: its buttons are pressed in turn too.
            eng::GameObject* after = screens::topLayer();
            if (opened && after && after != before && !isViewOfItsOwn(after))
                opened->push_back({all[i], targets()});
            ASSERT_TRUE(wayBack()) << name(GetParam()) << ": no way back to the title after " << path
                                   << all[i].name << "; on top " << screens::topName();
        }
    }
    // Every press starts from a new game whose city has a building on lot 1 (so that the
    // placing view offers a replacement too), past the first-move hint.
    void fresh() {
        eng::setDataDir(dir.string());
        City city{};
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        for (int i = 0; i < 6; ++i) b->blocks->add({15.f, 0});
        b->pos = 1;
        city[1] = b;
        SaveSystem::SaveBuildings(city);
        boot();
        skipFirstMoveHint();
    }
    void TearDown() override {
        GameFixture::TearDown();
        eng::setDataDir("");
    }

    // The panels that are views of the matrix themselves.
    bool isViewOfItsOwn(eng::GameObject* layer) {
        for (const char* n :
             {"shopPanel", "chestPanel0", "chestPanel1", "soundMenu", "fallPanel", "gameOverPanel"})
            if (layer->name() == n) return true;
        return false;
    }

    long frames_ = 0;
    int presses_ = 0;
    std::string pressing_;
};

TEST_P(ScreenMatrix, EveryUncoveredButtonKeepsTheScreensCoherent) {
    const View view = GetParam();
    fresh();
    reach(view);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Target> all = targets();
    ASSERT_FALSE(all.empty()) << name(view);
    ASSERT_TRUE(wayBack());
    std::vector<std::pair<Target, std::vector<Target>>> dialogs;
    pressEach({}, all, &dialogs);
    for (const auto& [first, inside] : dialogs) pressEach({first}, inside, nullptr);
    RecordProperty("presses", presses_);
    RecordProperty("frames", int(frames_));
}

INSTANTIATE_TEST_SUITE_P(Views, ScreenMatrix,
                         ::testing::Values(View::Title, View::MidRun, View::FallingWithOffer, View::GameOver,
                                           View::CityView, View::Placing, View::ShopPage0, View::ShopPage1,
                                           View::ShopPage2, View::ShopPage3, View::ShopPage4, View::Chest0,
                                           View::Chest1, View::SoundMenu, View::AdShown),
                         [](const ::testing::TestParamInfo<View>& i) { return std::string(name(i.param)); });

}  // namespace
