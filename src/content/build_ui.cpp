// The screen-space interface of the run: counters, menus, the continue offer, game over.
#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "content/build_city_file.h"
#include "content/build_effects.h"
#include "content/build_parts.h"
#include "content/build_pause.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "effects/cut_haptics.h"
#include "platform/haptics.h"
#include "run/continue_and_replay.h"
#include "run/events.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/perfect_streak.h"
#include "ui/modal_stack.h"
#include "ui/show_while.h"

namespace content {

namespace {

// A wallet counter at a top corner (x 0: the left one, 1: the right one).
void walletCounter(eng::GameObject* normal, const art::UiArt& ui, const std::string& name, float x,
                   const eng::TexturePtr& tex, std::vector<eng::Text*>& texts) {
    auto* plate = uiImage(normal, name, at({x, 1}, {x < 0.5f ? 70.f : -70.f, -70}, {330, 110}, {x, 1}),
                          sliced(ui.overlayPanel, art::UiArt::kPanelBorder), {1, 1, 1, 0.85f});
    icon(plate->gameObject(), name + "Icon", at({0, 0.5f}, {55, 0}, {100, 100}), tex);
    // Clear of the pill's rounded end: long balances shrink rather than touch it.
    auto* t = label(plate->gameObject(), name + "Text", inset(120, 5, 36, 5), "0", 62);
    texts.push_back(t);
    shop().valueTexts.push_back(t);
}

// The logo and the start screen: the play button and how to play.
void startScreen(eng::GameObject* normal, const GameAssets& a) {
    const auto& ui = a.ui;
    menus().logo =
        icon(normal, "logo", at({0.5f, 1}, {0, -205}, {820, 380}, {0.5f, 1}), a.run.logo)->gameObject();
    eng::GameObject* instruction =
        uiObject(normal, "instructionText", at({0.5f, 0.5f}, {0, -50}, {900, 400}, {0.5f, 0}));
    textButton(instruction, "startButton", at({0.5f, 0}, {0, 0}, {520, 190}, {0.5f, 0}), ui,
               art::UiArt::kGreen, "PLAY", "startGame", std::nullopt, 96);
    auto* hint = label(instruction, "instructionHint", at({0.5f, 1}, {0, 0}, {900, 170}, {0.5f, 1}),
                       "Tap anywhere to drill the beam.\nCut right at the edge for a Perfect!", 50, kCream);
    hint->wrap = true;
    continueAndReplay().instructionText = instruction;
}

// What the run shows as it goes: the floor counter, the best height, the "Perfect!" flash,
// the first-move hint and the hint after a continue. The city view is a screen of its own:
// the counter's opening and closing hide and show it, the others wait under the view.
void runReadouts(eng::GameObject* normalPanel, const art::UiArt& ui) {
    auto* count = label(normalPanel, "countText", at({0.5f, 1}, {0, -200}, {700, 170}, {0.5f, 1}), "0m", 150);
    count->outlineWidth = 8;
    heightReadout().countText = count;
    heightReadout().counterTextObject = count->gameObject();
    count->gameObject()->setActive(false);
    eng::GameObject* holder = uiObject(normalPanel, "runReadouts", fill());
    eng::GameObject* normal = uiObject(holder, "runReadoutsGroup", fill());
    auto* outsideCity = holder->addComponent<ShowWhile>();
    outsideCity->group = normal;
    outsideCity->rule = [] { return !(cityView().cityPanelShown()); };
    auto* best = label(normal, "highscoreText", at({0.5f, 1}, {0, -370}, {700, 80}, {0.5f, 1}),
                       "Highscore: 0m", 52, kGold);
    heightReadout().highscoreTexts.push_back(best);
    best->gameObject()->setActive(false);

    // The flash: a star burst with the text on it, shown and hidden as one object.
    eng::GameObject* perfectObj = uiObject(normal, "perfectText", at({0.5f, 0.62f}, {0, 0}, {620, 220}));
    auto* burst = perfectObj->addComponent<eng::Image>();
    burst->sprite = whole(ui.perfectBurst);
    burst->preserveAspect = true;
    burst->raycastTarget = false;
    auto* perfect = perfectObj->addComponent<eng::Text>();
    perfect->fontSize = 100;
    perfect->color = kGold;
    perfect->outline = kInk;
    perfect->outlineWidth = 6;
    perfect->setText("Perfect!");
    perfectStreak().perfectText = perfect;
    perfectObj->setActive(false);

    auto* firstMove =
        label(normal, "firstMoveText", at({0.5f, 0.5f}, {0, 120}, {900, 200}), "Tap now to drill!", 90);
    firstMove->outlineWidth = 7;
    firstMoveHint().firstMoveText = firstMove->gameObject();
    firstMove->gameObject()->setActive(false);
    auto* cont = label(normal, "continueText", at({0.5f, 0.5f}, {0, 120}, {900, 200}), "Tap to continue", 90);
    continueAndReplay().continueText = cont->gameObject();
    cont->gameObject()->setActive(false);
}

// The bottom bar: sound menu, unit switch, shop, city, chest.
Place bottomSlot(int k) { return at({0.5f, 0}, {float(k - 2) * 195.f, 70}, {160, 160}, {0.5f, 0}); }

void bottomBar(eng::GameObject* normal, const art::UiArt& ui) {
    auto slot = bottomSlot;
    roundButton(normal, "soundMenuBtn", slot(0), ui, art::UiArt::kGrey, ui.icons.settings, "openSoundMenu");
    auto* unit =
        uiButton(normal, "unitBtn", slot(1), whole(ui.roundButtons[art::UiArt::kGrey]), "swapMetrics");
    heightReadout().ftTexts.push_back(
        label(unit->gameObject(), "unitLabel", inset(18, 22, 18, 14), "m/ft", 50));
    menus().shopBtn =
        roundButton(normal, "shopBtn", slot(2), ui, art::UiArt::kYellow, ui.icons.shop, "openShopPanel")
            ->gameObject();
    menus().cityBtn =
        roundButton(normal, "cityBtn", slot(3), ui, art::UiArt::kBlue, ui.icons.city, "openCityView")
            ->gameObject();
    menus().chestButtons.push_back(
        roundButton(normal, "chestBtn", slot(4), ui, art::UiArt::kRed, ui.icons.chest, "openChestPanel", 0)
            ->gameObject());
}

// The sound menu: a switch each for the music, the sound effects and the clicks, on a
// modal layer (it holds the run) with its own close button.
constexpr float kMenuRow = 140;  // a switch row's height in the sound menu

std::array<eng::Image*, 4> soundMenu(eng::GameObject* canvas, const art::UiArt& ui) {
    eng::GameObject* root = modalRoot(canvas, "soundMenu", {"closeSoundMenu"});
    auto* menu = uiImage(root, "soundMenuBox", at({0, 0}, {70, 260}, {520, 480}, {0, 0}),
                         sliced(ui.panel, art::UiArt::kPanelBorder));
    menu->raycastTarget = true;
    menus().soundMenu = root;
    // A fourth row, the phone's vibration, where the platform has a vibrator.
    const bool haptics = eng::vibratorPresent();
    if (haptics) menu->gameObject()->getComponent<eng::RectTransform>()->sizeDelta.y += kMenuRow;
    const char* labels[4] = {"Music", "Sounds", "Clicks", "Vibration"};
    const char* ops[4] = {"muteMusic", "muteAllSoundEffects", "muteClickSound", "muteHaptics"};
    std::array<eng::Image*, 4> switches{};
    for (int i = 0; i < (haptics ? 4 : 3); ++i) {
        eng::GameObject* row = uiObject(menu->gameObject(), std::string("row") + labels[i],
                                        at({0.5f, 1}, {0, -60 - kMenuRow * float(i)}, {440, 120}, {0.5f, 1}));
        auto* name = label(row, std::string(labels[i]) + "Label",
                           at({0, 0.5f}, {0, 0}, {230, 100}, {0, 0.5f}), labels[i], 54, kInk, kNone);
        name->align = eng::Text::HAlign::Left;
        auto* b = uiButton(row, std::string(ops[i]) + "Switch", at({1, 0.5f}, {0, 0}, {200, 100}, {1, 0.5f}),
                           whole(ui.onSprite), ops[i]);
        switches[size_t(i)] = b->gameObject()->getComponent<eng::Image>();
    }
    closeButton(menu->gameObject(), "soundMenuClose", ui, "closeSoundMenu");
    // The settings button stays live over the dimmer, in the same place, so that a second
    // tap on it closes the menu it opened.
    roundButton(root, "soundMenuToggle", bottomSlot(0), ui, art::UiArt::kGrey, ui.icons.settings,
                "openSoundMenu");
    root->setActive(false);
    return switches;
}

// The continue offer after a fall.
void continueOffer(eng::GameObject* canvas, const art::UiArt& ui) {
    Dialog d = dialog(canvas, "fallPanel", ui, {860, 640}, "Continue?", {"declineContinue"});
    inkText(d.box, "fallText", at({0.5f, 0.51f}, {0, 0}, {720, 150}),
            "Watch a short video to keep building from here", 48);
    textButton(d.box, "continueButton", at({0.5f, 0.25f}, {0, 0}, {560, 170}), ui, art::UiArt::kGreen,
               "Continue", "ShowRewardedAdSaveTovik");
    // The fall goes on under the offer.
    d.root->getComponent<ModalLayer>()->holdsRun = false;
    d.root->setActive(false);
    fallAndGameOver().fallPanel = d.root;
}

// Game over: the earned coins, a new best, and selling, building or a fresh start.
void gameOverPanel(eng::GameObject* canvas, const art::UiArt& ui) {
    Dialog d = dialog(canvas, "gameOverPanel", ui, {900, 1000}, "Tower done!", {"sellBuilding"});
    // Low enough that its ribbon leaves the floor counter and the best height in view.
    d.box->getComponent<eng::RectTransform>()->anchoredPosition = {0, -110};
    fallAndGameOver().earnedText =
        label(d.box, "earnedText", at({0.5f, 0.7f}, {0, 0}, {760, 120}), "Earned: 0", 80, kGold);
    auto* ribbon = uiImage(d.box, "newHighscore", at({0.5f, 0.87f}, {0, 0}, {700, 160}),
                           slicedLR(ui.highscoreRibbon, art::UiArt::kHighscoreBorder));
    label(ribbon->gameObject(), "newHighscoreText", inset(130, 20, 130, 20), "New highscore!", 56);
    fallAndGameOver().newHighscore = ribbon->gameObject();
    ribbon->gameObject()->setActive(false);
    textButton(d.box, "sellButton", at({0.5f, 0.47f}, {0, 0}, {640, 170}), ui, art::UiArt::kYellow, "Sell",
               "sellBuilding");
    textButton(d.box, "buildButton", at({0.5f, 0.28f}, {0, 0}, {640, 170}), ui, art::UiArt::kBlue,
               "Build in the city", "buyBuilding", std::nullopt, 56);
    roundButton(d.box, "replayButton", at({0.5f, 0.1f}, {0, 0}, {150, 150}), ui, art::UiArt::kGrey,
                ui.icons.replay, "EventsReplayLevel");
    // The camera's zoom-out goes on under it.
    d.root->getComponent<ModalLayer>()->holdsRun = false;
    d.root->setActive(false);
    fallAndGameOver().gameOverPanel = d.root;
}

}  // namespace

eng::GameObject* buildRunUi(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    (void)v;
    const auto& ui = a.ui;
    eng::GameObject* canvas = s.create("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    // The one dimmer of the modal layers, moved under the one on top.
    eng::GameObject* dimmer = uiBackdrop(canvas, "modalDimmer");
    dimmer->setActive(false);
    canvas->addComponent<ModalStack>()->dimmer = dimmer;

    eng::GameObject* normal = uiObject(canvas, "normalPanel", fill());
    continueAndReplay().normalPanel = normal;
    walletCounter(normal, ui, "moneyCounter", 0, ui.icons.coin, wallet().moneyTexts);
    walletCounter(normal, ui, "diamondCounter", 1, ui.icons.diamond, wallet().diamondTexts);
    startScreen(normal, a);
    runReadouts(normal, ui);
    bottomBar(normal, ui);
    std::array<eng::Image*, 4> switches = soundMenu(canvas, ui);
    buildCityFileControls(canvas, a);
    continueOffer(canvas, ui);
    gameOverPanel(canvas, ui);
    buildRunFlashes(normal, a);
    buildOfferCountdown(a);
    buildPausePanel(canvas, a);

    // The replay component of the scene.
    s.create("Events")->addComponent<Events>();

    if (eng::vibratorPresent()) {
        auto* haptics = s.create("Haptics")->addComponent<CutHaptics>();
        haptics->switchImage = switches[3];
        haptics->onSprite = whole(ui.onSprite);
        haptics->offSprite = whole(ui.offSprite);
    }
    if (eng::GameObject* so = s.findAny("SoundMaker"))
        if (auto* sm = so->getComponent<SoundMaker>()) {
            sm->buttonRenderer = {switches[0], switches[1], switches[2]};
            sm->onSprite = whole(ui.onSprite);
            sm->offSprite = whole(ui.offSprite);
        }
    return canvas;
}

}  // namespace content
