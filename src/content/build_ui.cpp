// The screen-space interface of the run: counters, menus, the continue offer, game over.
#include "audio/sound_maker.h"
#include "content/build_parts.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "run/events.h"
#include "run/player_manager.h"

namespace content {


eng::GameObject* buildRunUi(eng::Scene& s, const SceneValues& v, const GameAssets& a, PlayerManager& pm) {
    (void)v;
    const auto& ui = a.ui;
    eng::GameObject* canvasObj = s.create("Canvas");
    canvasObj->addComponent<eng::Canvas>();
    canvasObj->addComponent<eng::RectTransform>();

    // Main screen.
    Place full;
    full.anchor = {0, 0};
    full.anchorMax = eng::Vec2{1, 1};
    full.size = {0, 0};
    eng::GameObject* normal = uiObject(canvasObj, "normalPanel", full);
    pm.normalPanel = normal;

    // Wallet counters at the top corners.
    auto counter = [&](const std::string& name, float x, eng::TexturePtr icon, std::vector<eng::Text*>& texts) {
        Place cp;
        cp.anchor = {x, 1};
        cp.pivot = {x, 1};
        cp.pos = {x < 0.5f ? 70.f : -70.f, -70};
        cp.size = {330, 110};
        auto* plate = uiImage(normal, name, cp, sliced(ui.overlayPanel, art::UiArt::kPanelBorder), {1, 1, 1, 0.85f});
        Place ip;
        ip.anchor = {0, 0.5f};
        ip.pos = {55, 0};
        ip.size = {100, 100};
        uiImage(plate->gameObject(), name + "Icon", ip, whole(icon))->preserveAspect = true;
        Place tp;
        tp.anchor = {0, 0};
        tp.anchorMax = eng::Vec2{1, 1};
        tp.size = {-130, -10};
        tp.pos = {55, 0};
        auto* t = uiText(plate->gameObject(), name + "Text", tp, "0", 62, eng::Color::white(), kInk);
        texts.push_back(t);
        pm.valueTexts.push_back(t);
    };
    counter("moneyCounter", 0, ui.icons.coin, pm.moneyTexts);
    counter("diamondCounter", 1, ui.icons.diamond, pm.diamondTexts);

    // Logo and the start screen.
    Place lp;
    lp.anchor = {0.5f, 1};
    lp.pivot = {0.5f, 1};
    lp.pos = {0, -205};
    lp.size = {820, 380};
    auto* logo = uiImage(normal, "logo", lp, whole(a.run.logo));
    logo->preserveAspect = true;
    pm.logo = logo->gameObject();

    Place ip;
    ip.anchor = {0.5f, 0.5f};
    ip.pivot = {0.5f, 0};
    ip.pos = {0, -50};
    ip.size = {900, 400};
    eng::GameObject* instruction = uiObject(normal, "instructionText", ip);
    Place sp;
    sp.anchor = {0.5f, 0};
    sp.pivot = {0.5f, 0};
    sp.size = {520, 190};
    textButton(instruction, "startButton", sp, ui, art::UiArt::kGreen, "PLAY", "startGame", std::nullopt, 96);
    Place hp;
    hp.anchor = {0.5f, 1};
    hp.pivot = {0.5f, 1};
    hp.size = {900, 170};
    auto* hint = uiText(instruction, "instructionHint", hp,
                        "Tap anywhere to drill the beam.\nCut right at the edge for a Perfect!", 50, kCream, kInk);
    hint->wrap = true;
    pm.instructionText = instruction;

    // Floor counter and best height.
    Place cp;
    cp.anchor = {0.5f, 1};
    cp.pivot = {0.5f, 1};
    cp.pos = {0, -200};
    cp.size = {700, 170};
    auto* count = uiText(normal, "countText", cp, "0m", 150, eng::Color::white(), kInk);
    count->outlineWidth = 8;
    pm.countText = count;
    pm.counterTextObject = count->gameObject();
    count->gameObject()->setActive(false);
    Place hs;
    hs.anchor = {0.5f, 1};
    hs.pivot = {0.5f, 1};
    hs.pos = {0, -370};
    hs.size = {700, 80};
    auto* best = uiText(normal, "highscoreText", hs, "Highscore: 0m", 52, kGold, kInk);
    pm.highscoreTexts.push_back(best);
    best->gameObject()->setActive(false);

    // "Perfect!" flash and the first-move hint.
    Place pp;
    pp.anchor = {0.5f, 0.62f};
    pp.size = {620, 220};
    // The flash: a star burst with the text on it, shown and hidden as one object.
    eng::GameObject* perfectObj = uiObject(normal, "perfectText", pp);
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
    pm.perfectText = perfect;
    perfectObj->setActive(false);

    Place fm;
    fm.anchor = {0.5f, 0.5f};
    fm.pos = {0, 120};
    fm.size = {900, 200};
    auto* firstMove = uiText(normal, "firstMoveText", fm, "Tap now to drill!", 90, eng::Color::white(), kInk);
    firstMove->outlineWidth = 7;
    pm.firstMoveText = firstMove->gameObject();
    firstMove->gameObject()->setActive(false);
    Place ct;
    ct.anchor = {0.5f, 0.5f};
    ct.pos = {0, 120};
    ct.size = {900, 200};
    auto* cont = uiText(normal, "continueText", ct, "Tap to continue", 90, eng::Color::white(), kInk);
    pm.continueText = cont->gameObject();
    cont->gameObject()->setActive(false);

    // The bottom bar: sound menu, unit switch, shop, city, chest.
    auto barPlace = [](int slot) {
        Place bp;
        bp.anchor = {0.5f, 0};
        bp.pivot = {0.5f, 0};
        bp.pos = {float(slot - 2) * 195.f, 70};
        bp.size = {160, 160};
        return bp;
    };
    roundButton(normal, "soundMenuBtn", barPlace(0), ui, art::UiArt::kGrey, ui.icons.settings, "openSoundMenu");
    auto* unit = uiButton(normal, "unitBtn", barPlace(1), whole(ui.roundButtons[art::UiArt::kGrey]), "swapMetrics");
    Place ul;
    ul.anchor = {0, 0};
    ul.anchorMax = eng::Vec2{1, 1};
    ul.size = {-36, -36};
    ul.pos = {0, 4};
    pm.ftTexts.push_back(uiText(unit->gameObject(), "unitLabel", ul, "m/ft", 50, eng::Color::white(), kInk));
    pm.shopBtn = roundButton(normal, "shopBtn", barPlace(2), ui, art::UiArt::kYellow, ui.icons.shop, "openShopPanel")
                     ->gameObject();
    pm.cityBtn =
        roundButton(normal, "cityBtn", barPlace(3), ui, art::UiArt::kBlue, ui.icons.city, "openCityView")->gameObject();
    pm.chestButtons.push_back(
        roundButton(normal, "chestBtn", barPlace(4), ui, art::UiArt::kRed, ui.icons.chest, "openChestPanel")
            ->gameObject());

    // Sound menu: the three switches.
    Place smp;
    smp.anchor = {0, 0};
    smp.pivot = {0, 0};
    smp.pos = {70, 260};
    smp.size = {520, 480};
    auto* menu = uiImage(normal, "soundMenu", smp, sliced(ui.panel, art::UiArt::kPanelBorder));
    menu->raycastTarget = true;
    pm.soundMenu = menu->gameObject();
    const char* labels[3] = {"Music", "Sounds", "Clicks"};
    const char* ops[3] = {"muteMusic", "muteAllSoundEffects", "muteClickSound"};
    std::array<eng::Image*, 3> switches{};
    for (int i = 0; i < 3; ++i) {
        Place rp;
        rp.anchor = {0.5f, 1};
        rp.pivot = {0.5f, 1};
        rp.pos = {0, -60 - 140.f * float(i)};
        rp.size = {440, 120};
        eng::GameObject* row = uiObject(menu->gameObject(), std::string("row") + labels[i], rp);
        Place lt;
        lt.anchor = {0, 0.5f};
        lt.pivot = {0, 0.5f};
        lt.size = {210, 100};
        auto* label = uiText(row, std::string(labels[i]) + "Label", lt, labels[i], 54, kInk, {0, 0, 0, 0});
        label->align = eng::Text::HAlign::Left;
        Place swp;
        swp.anchor = {1, 0.5f};
        swp.pivot = {1, 0.5f};
        swp.size = {200, 100};
        auto* b = uiButton(row, std::string(ops[i]) + "Switch", swp, whole(ui.onSprite), ops[i]);
        switches[size_t(i)] = b->gameObject()->getComponent<eng::Image>();
    }
    menu->gameObject()->setActive(false);

    // Continue offer.
    Dialog fallDialog = dialog(canvasObj, "fallPanel", ui, {860, 640}, "Continue?");
    eng::GameObject* fall = fallDialog.root;
    eng::GameObject* fallBox = fallDialog.box;
    Place fq;
    fq.anchor = {0.5f, 0.62f};
    fq.size = {720, 180};
    auto* fallText = uiText(fallBox, "fallText", fq, "Watch a short video to keep building from here", 48, kInk, {0, 0, 0, 0});
    fallText->wrap = true;
    Place fb;
    fb.anchor = {0.5f, 0.25f};
    fb.size = {560, 170};
    textButton(fallBox, "continueButton", fb, ui, art::UiArt::kGreen, "Continue", "ShowRewardedAdSaveTovik");
    pm.fallPanel = fall;

    // Game over.
    Dialog overDialog = dialog(canvasObj, "gameOverPanel", ui, {900, 1000}, "Tower done!");
    eng::GameObject* over = overDialog.root;
    eng::GameObject* overBox = overDialog.box;
    Place ep;
    ep.anchor = {0.5f, 0.7f};
    ep.size = {760, 120};
    pm.earnedText = uiText(overBox, "earnedText", ep, "Earned: 0", 80, kGold, kInk);
    Place nh;
    nh.anchor = {0.5f, 0.87f};
    nh.size = {700, 160};
    auto* ribbon = uiImage(overBox, "newHighscore", nh, slicedLR(ui.highscoreRibbon, art::UiArt::kHighscoreBorder));
    Place nht;
    nht.anchor = {0, 0};
    nht.anchorMax = eng::Vec2{1, 1};
    nht.size = {-260, -40};
    uiText(ribbon->gameObject(), "newHighscoreText", nht, "New highscore!", 56, eng::Color::white(), kInk);
    pm.newHighscore = ribbon->gameObject();
    ribbon->gameObject()->setActive(false);
    Place sellP;
    sellP.anchor = {0.5f, 0.47f};
    sellP.size = {640, 170};
    textButton(overBox, "sellButton", sellP, ui, art::UiArt::kYellow, "Sell", "sellBuilding");
    Place buildP;
    buildP.anchor = {0.5f, 0.28f};
    buildP.size = {640, 170};
    textButton(overBox, "buildButton", buildP, ui, art::UiArt::kBlue, "Build in the city", "buyBuilding", std::nullopt, 56);
    Place replayP;
    replayP.anchor = {0.5f, 0.1f};
    replayP.size = {150, 150};
    roundButton(overBox, "replayButton", replayP, ui, art::UiArt::kGrey, ui.icons.replay, "EventsReplayLevel");
    pm.gameOverPanel = over;

    // The replay component of the scene.
    eng::GameObject* events = s.create("Events");
    events->addComponent<Events>();

    if (eng::GameObject* so = s.findAny("SoundMaker"))
        if (auto* sm = so->getComponent<SoundMaker>()) {
            sm->buttonRenderer = switches;
            sm->onSprite = whole(ui.onSprite);
            sm->offSprite = whole(ui.offSprite);
        }
    return canvasObj;
}

}  // namespace content
