#include "content/build_effects.h"

#include "audio/menus.h"
#include "content/art/run_art.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "effects/beam_slide.h"
#include "effects/camera_kick.h"
#include "effects/cloud_drift.h"
#include "effects/continue_countdown.h"
#include "effects/cover_camera.h"
#include "effects/cut_sparks.h"
#include "effects/double_flash.h"
#include "effects/dust_puffs.h"
#include "effects/hero_motion.h"
#include "effects/hint_pointer.h"
#include "effects/logo_drop.h"
#include "effects/night_skyline.h"
#include "effects/perfect_pop.h"
#include "effects/piece_landing.h"
#include "effects/row_squash.h"
#include "effects/run_fade.h"
#include "effects/star_field.h"
#include "effects/tower_thumbnail.h"
#include "platform/font.h"
#include "platform/sprite_renderer.h"
#include "run/beam_walk.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/score.h"

namespace content {

namespace {

// Sparks at the drill and the dust of the whole run.
void sparksAndDust(eng::Scene& s, const GameAssets& a) {
    s.create("dustPuffs")->addComponent<DustPuffs>()->sprite = whole(a.effects.dust);
    s.create("cutSparks")->addComponent<CutSparks>()->sprite = whole(a.effects.spark);
}

void cameraKick(eng::Scene& s) {
    if (eng::GameObject* cam = s.findAny("Main Camera")) cam->addComponent<CameraKick>();
}

// A cut-off piece stops on the grass line of the ground strip.
void pieceLanding(const SceneValues& v, const GameAssets& a) {
    if (!beamWalk().metalPieceTemplate || !a.run.ground) return;
    const float groundCentre = v.run.groundY - 1.1f, groundScale = 1.2f;  // as the ground strip is laid
    const float grassFromCentre =
        (float(a.run.ground->height) / 2 - float(art::RunArt::kGroundGrassY)) / 100.f;
    beamWalk().metalPieceTemplate->addComponent<PieceLanding>()->groundY =
        groundCentre + grassFromCentre * groundScale;
}

void rowEffects(eng::Scene& s) {
    eng::GameObject* rows = s.create("rowEffects");
    rows->addComponent<RowSquash>();
    rows->addComponent<BeamSlide>();
}

void hintPointer(eng::Scene& s, const GameAssets& a) {
    eng::GameObject* o = s.create("firstMovePointer");
    o->transform().setPosition({0, 0, -2});
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    sr->setSprite(eng::Sprite::whole(a.effects.pointer, {0.5f, 0.f}));
    sr->sortingOrder = 12;
    sr->color.a = 0;
    o->addComponent<HintPointer>();
}

// The hero's bob, belt, cut motion and standing pose.
void heroMotion(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    auto* motion = hero().addComponent<HeroMotion>();
    for (const EconomyValues::Skin* def : v.economy.skinsByNumber()) {
        const RunPictures::Skin* skin = def ? a.run.skin(def->id) : nullptr;
        motion->idleSprites.push_back(skin && skin->idle ? whole(skin->idle) : nullptr);
    }
    eng::GameObject* body = s.create("standingBody", &hero());
    motion->standingBody = body->addComponent<eng::SpriteRenderer>();
    motion->standingBody->sortingOrder = 5;
    motion->standingBody->color.a = 0;
    eng::GameObject* belt = s.create("toolBelt", &hero());
    // At the hip, a little behind the front (the art faces -x), frame pixels to world units.
    belt->transform().setLocalPosition({0.08f, (a.run.frameSize.y / 2 - 112.f) / 100.f, 0});
    belt->transform().setLocalScale({0.62f, 0.62f, 1});
    auto* sr = belt->addComponent<eng::SpriteRenderer>();
    sr->setSprite(eng::Sprite::whole(a.effects.toolBelt, {0.5f, 1.f}));
    sr->sortingOrder = 6;
    motion->toolBelt = belt;
}

// Stars that come out high up (and with the night backdrop), the night's own skyline, and the
// clouds' drift.
void skyAndNight(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    eng::GameObject* night = nullptr;
    for (size_t i = 0; i < v.economy.backgrounds.size() && i < shop().backgrounds.size(); ++i)
        if (v.economy.backgrounds[i].id == "night") night = shop().backgrounds[i];
    eng::GameObject* stars = s.create("stars");
    stars->transform().setPosition({0, 0, 49});
    auto* sr = stars->addComponent<eng::SpriteRenderer>();
    sr->setSprite(whole(a.effects.stars));
    sr->sortingOrder = -95;
    stars->addComponent<StarField>()->nightSky = night;
    eng::GameObject* skyline = s.create("nightSkyline");
    constexpr float kSpacing = 10.2f;  // as the day's skylines
    for (int k = -1; k <= 1; ++k) {
        eng::GameObject* piece = s.create("nightCity", skyline);
        piece->transform().setPosition({float(k) * kSpacing, v.run.groundY + 1.5f, 30});
        auto* psr = piece->addComponent<eng::SpriteRenderer>();
        psr->setSprite(whole(a.effects.nightCity));
        psr->sortingOrder = -79;
    }
    skyline->addComponent<CoverRow>()->spacing = kSpacing;  // across the whole view
    skyline->setActive(false);
    auto* nightSkyline = s.create("nightLighting")->addComponent<NightSkyline>();
    nightSkyline->nightSky = night;
    nightSkyline->skyline = skyline;
    nightSkyline->daySilhouettes = shop().backgroundBuildings;
    s.create("cloudDrift")->addComponent<CloudDrift>()->clouds = s.findAll("cloud");
}

}  // namespace

void buildRunEffects(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    sparksAndDust(s, a);
    cameraKick(s);
    pieceLanding(v, a);
    rowEffects(s);
    hintPointer(s, a);
    heroMotion(s, v, a);
    skyAndNight(s, v, a);
}

namespace {

// The five round buttons fade while a run is under way.
void fadingButtons(eng::GameObject* normal) {
    auto* fade = normal->addComponent<RunFade>();
    for (const char* name : {"soundMenuBtn", "unitBtn", "shopBtn", "cityBtn", "chestBtn"})
        if (eng::GameObject* b = findChild(normal, name)) fade->faded.push_back(b);
}

// The title: the logo drops in whenever it shows.
void titleLogo() {
    if (menus().logo) menus().logo->addComponent<LogoDrop>();
}

// The game-over panel: the tower just built, small, beside "Earned".
void towerThumbnail() {
    if (!fallAndGameOver().earnedText || !fallAndGameOver().earnedText->gameObject()->parent()) return;
    eng::GameObject* box = fallAndGameOver().earnedText->gameObject()->parent();
    eng::GameObject* holder = uiObject(box, "towerThumbnail", at({0.5f, 0.7f}, {-345, -20}, {130, 200}));
    auto* thumb = holder->addComponent<TowerThumbnail>();
    for (int i = 0; i < TowerThumbnail::kMaxBars; ++i) {
        auto* bar = uiImage(holder, "floorBar", at({0.5f, 0}, {0, 0}, {10, 4}, {0.5f, 0}), nullptr);
        bar->raycastTarget = false;
        bar->gameObject()->setActive(false);
        thumb->bars.push_back(bar);
    }
}

// "Perfect!" grows with the streak and pops on every perfect cut.
void perfectPop() {
    if (!perfectStreak().perfectText) return;
    auto* pop = perfectStreak().perfectText->gameObject()->addComponent<PerfectPop>();
    pop->baseFontSize = perfectStreak().perfectText->fontSize;
}

// "Double!" over the tower the moment rows double.
void doubleFlash(eng::GameObject* normal) {
    // Between the best height and the "Perfect!" flash at its largest.
    eng::GameObject* holder = uiObject(normal, "doubleFlash", at({0.5f, 0.735f}, {0, 0}, {800, 150}));
    auto* words = label(holder, "doubleText", fill(), "Double!", 110, kGold);
    words->face = eng::displayFont();
    words->outlineWidth = 8;
    words->gameObject()->setActive(false);
    holder->addComponent<DoubleFlash>()->baseFontSize = 110;
}

// The "Jump" button's own counter (Space or Enter), a small badge under the coins that
// shows from the first press on.
void jumpCounter(eng::GameObject* normal, const GameAssets& a) {
    auto* badge = uiImage(normal, "jumpCounter", at({0, 1}, {70, -200}, {200, 90}, {0, 1}),
                          sliced(a.ui.overlayPanel, art::UiArt::kPanelBorder), {1, 1, 1, 0.85f});
    auto* count = label(badge->gameObject(), "jumpCount", inset(10, 5, 10, 5), "0", 56);
    badge->gameObject()->setActive(false);
    auto* score = normal->scene()->create("Score")->addComponent<Score>();
    score->countText = count;
    count->face = eng::displayFont();
}

// The counters and the flashes in the display face.
void displayFace() {
    const auto face = eng::displayFont();
    std::vector<eng::Text*> texts = {heightReadout().countText, perfectStreak().perfectText};
    for (auto* list : {&heightReadout().highscoreTexts, &wallet().moneyTexts, &wallet().diamondTexts})
        texts.insert(texts.end(), list->begin(), list->end());
    for (eng::Text* t : texts)
        if (t) t->face = face;
}

}  // namespace

void buildRunFlashes(eng::GameObject* normal, const GameAssets& a) {
    displayFace();
    fadingButtons(normal);
    titleLogo();
    towerThumbnail();
    perfectPop();
    doubleFlash(normal);
    jumpCounter(normal, a);
}

namespace {

// A ring of pips at the offer's top right, with the seconds in the middle.
void countdownRing(eng::GameObject* box, const GameAssets& a) {
    // In the card's top right corner, under the ribbon and above the offer's text.
    eng::GameObject* ring = uiObject(box, "offerCountdown", at({1, 1}, {-105, -162}, {150, 150}));
    auto* back = ring->addComponent<eng::Image>();
    back->sprite = whole(a.effects.pip);
    back->color = {0.23f, 0.16f, 0.13f, 0.85f};
    back->raycastTarget = false;
    auto* countdown = ring->addComponent<ContinueCountdown>();
    constexpr int kPips = 20;
    for (int i = 0; i < kPips; ++i) {
        const float angle = float(i) / kPips * 6.2831853f;
        auto* pip =
            uiImage(ring, "pip", at({0.5f, 0.5f}, {std::sin(angle) * 58.f, std::cos(angle) * 58.f}, {22, 22}),
                    whole(a.effects.pip));
        pip->raycastTarget = false;
        countdown->pips.push_back(pip);
    }
    countdown->seconds = label(ring, "offerSeconds", inset(22, 22, 22, 22), "3", 56);
}

// Below the offer: the way to say no, ending the run at once.
void noThanks(eng::GameObject* root, const GameAssets& a) {
    textButton(root, "noThanksButton", at({0.5f, 0.5f}, {0, -430}, {460, 140}), a.ui, art::UiArt::kGrey,
               "No thanks", "declineContinue", std::nullopt, 56);
}

}  // namespace

void buildOfferCountdown(const GameAssets& a) {
    eng::GameObject* button = findChild(fallAndGameOver().fallPanel, "continueButton");
    if (!button || !button->parent()) return;
    countdownRing(button->parent(), a);
    noThanks(fallAndGameOver().fallPanel, a);
}

}  // namespace content
