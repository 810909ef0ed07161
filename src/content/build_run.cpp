// The world of the run: camera, sky, ground, tower beam, hero, sky traffic, templates.
#include <algorithm>
#include <random>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/screen_fit.h"
#include "content/build_effects.h"
#include "content/build_parts.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "effects/cover_camera.h"
#include "effects/meter_scroll.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/falling_script.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/perfect_streak.h"
#include "run/player_manager.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"

namespace content {

namespace {

// The far skylines' tiles stand this far apart (a hair less than they are wide).
constexpr float kSkylineSpacing = 10.2f;

eng::SpriteRenderer* spriteObject(eng::Scene& s, const std::string& name, eng::TexturePtr tex, eng::Vec3 pos,
                                  int order, eng::GameObject* parent = nullptr,
                                  eng::Vec2 pivot = {0.5f, 0.5f}) {
    eng::GameObject* o = s.create(name, parent);
    if (parent)
        o->transform().setLocalPosition(pos);
    else
        o->transform().setPosition(pos);
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    if (tex) sr->setSprite(eng::Sprite::whole(std::move(tex), pivot));
    sr->sortingOrder = order;
    return sr;
}

eng::GameObject* mainCamera(eng::Scene& s, const SceneValues& v) {
    eng::GameObject* camObj = s.create("Main Camera");
    camObj->transform().setPosition({0, v.fit.aCamPos, -10});
    auto* cam = camObj->addComponent<eng::Camera>();
    cam->orthographicSize = v.fit.aCamSize;
    cam->backgroundColor = eng::Color::rgb8(142, 200, 238);
    return camObj;
}

// Sky backdrops, in the scene data's order: one shown at a time (the first at start-up),
// riding with the camera.
std::vector<eng::GameObject*> skyBackdrops(eng::Scene& s, const EconomyValues& ev, const RunPictures& pics) {
    std::vector<eng::GameObject*> backgrounds;
    for (const auto& bg : ev.backgrounds) {
        auto* sr =
            spriteObject(s, "background" + std::to_string(bg.number), pics.sky(bg.id), {0, 0, 50}, -100);
        auto* cover = sr->gameObject()->addComponent<CoverCamera>();
        cover->low = eng::Color::white();
        cover->high = eng::Color(0.55f, 0.6f, 0.85f, 1);
        // The day sky deepens with height: blue, deeper blue, dusk, then night for the stars.
        if (bg.id == "day")
            cover->stops = {{15, {1, 1, 1, 1}},
                            {35, {0.62f, 0.74f, 1, 1}},
                            {60, {1, 0.66f, 0.58f, 1}},
                            {85, {0.45f, 0.38f, 0.62f, 1}},
                            {110, {0.14f, 0.16f, 0.33f, 1}}};
        sr->gameObject()->setActive(backgrounds.empty());
        backgrounds.push_back(sr->gameObject());
    }
    return backgrounds;
}

// Clouds up the sky, drawn behind the tower. The same sky every time: its own generator,
// not the game's.
void skyClouds(eng::Scene& s, const RunPictures& pics) {
    std::mt19937 cloudRng(7);
    auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(cloudRng);
    };
    for (int i = 0; i < 160 && !pics.clouds.empty(); ++i) {
        float y = 4.f + float(i) * 5.5f + between(-1.5f, 1.5f);
        float x = between(-5.5f, 5.5f);
        // The clouds thin out high up, towards the stars.
        const float density = std::clamp(1.f - (y - 40.f) / 160.f, 0.12f, 1.f);
        if (between(0, 1) > density) continue;
        auto* sr = spriteObject(s, "cloud", pics.clouds[size_t(i) % pics.clouds.size()], {x, y, 40}, -90);
        float k = between(0.7f, 1.2f);
        sr->gameObject()->transform().setLocalScale({k, k, 1});
        sr->color = {1, 1, 1, 0.9f};
    }
}

// Far city silhouettes near the ground, one set shown at a time, each a row of tiles across
// the whole view.
std::vector<eng::GameObject*> farSilhouettes(eng::Scene& s, const SceneValues::Run& run,
                                             const RunPictures& pics) {
    std::vector<eng::GameObject*> silhouettes;
    for (size_t i = 0; i < pics.silhouettes.size(); ++i) {
        eng::GameObject* set = s.create("backgroundBuildings" + std::to_string(i));
        for (int k = -1; k <= 1; ++k)
            spriteObject(s, "silhouette", pics.silhouettes[i],
                         {float(k) * kSkylineSpacing, run.groundY + 1.3f + float(i) * 0.4f, 30}, -80 + int(i),
                         set);
        set->addComponent<CoverRow>()->spacing = kSkylineSpacing;
        set->setActive(i == 0);
        silhouettes.push_back(set);
    }
    return silhouettes;
}

// Ground with its collider, and the foundation under the tower.
eng::SpriteRenderer* ground(eng::Scene& s, const SceneValues::Run& run, const RunPictures& pics) {
    auto* ground = spriteObject(s, "ground", pics.ground, {0, run.groundY - 1.1f, 10}, -5);
    ground->gameObject()->transform().setLocalScale({1.6f, 1.2f, 1});
    auto* groundCol = ground->gameObject()->addComponent<eng::BoxCollider2D>();
    groundCol->size = {40, 2.56f};
    groundCol->offset = {0, -0.2f};
    // The same strip on both sides, as far as the view reaches (the zoomed-out view too).
    constexpr float kGroundSpacing = 16.4f;
    eng::GameObject* sides = s.create("groundSides");
    for (int k : {-1, 1})
        spriteObject(s, "groundSide", pics.ground, {float(k) * kGroundSpacing, run.groundY - 1.1f, 10}, -5,
                     sides)
            ->gameObject()
            ->transform()
            .setLocalScale({1.6f, 1.2f, 1});
    auto* sideRow = sides->addComponent<CoverRow>();
    sideRow->spacing = kGroundSpacing;
    sideRow->skipOrigin = true;
    // Deep earth under the ground strip, in the colour of its bottom row, as wide.
    if (pics.ground && pics.ground->height > 0) {
        auto earth = std::make_shared<eng::Texture>(4, 4);
        uint32_t c = pics.ground->at(pics.ground->width / 2, pics.ground->height - 1) | 0xff000000u;
        for (auto& px : earth->pixels) px = c;
        constexpr float kEarthScale = 1200.f;  // 48 world units a tile
        eng::GameObject* row = s.create("earthRow");
        auto* sr = spriteObject(s, "earth", earth, {0, run.groundY - 1.1f - 1.5f - 10.f, 11}, -6, row);
        sr->gameObject()->transform().setLocalScale({kEarthScale, 500.f, 1});
        row->addComponent<CoverRow>()->spacing = float(earth->width) / eng::kPixelsPerUnit * kEarthScale;
    }
    // Behind the floors of the run's building (-2), which stand where the tower stood.
    spriteObject(s, "foundation", pics.groundBase, {0, run.startMetalPos - 0.39f - 1.0f, 5}, -3);
    return ground;
}

// The beam: its ends, the first beam, and the templates of its rows and cut-off pieces.
struct Beam {
    eng::GameObject *left, *right, *first, *rowTemplate, *pieceTemplate;
};
Beam beam(eng::Scene& s, const SceneValues::Run& run, const RunPictures& pics) {
    Beam b{};
    b.left = s.create("leftBoundary");
    b.left->transform().setPosition({run.leftBoundary, run.startMetalPos, 0});
    b.right = s.create("rightBoundary");
    b.right->transform().setPosition({run.rightBoundary, run.startMetalPos, 0});
    b.first = spriteObject(s, "metalPart", pics.blocks.empty() ? nullptr : pics.blocks[0],
                           {(run.leftBoundary + run.rightBoundary) / 2, run.startMetalPos, 0}, 1)
                  ->gameObject();
    b.rowTemplate = s.createTemplate("row");
    b.rowTemplate->addComponent<eng::SpriteRenderer>()->sortingOrder = 1;
    b.pieceTemplate = s.createTemplate("piece");
    b.pieceTemplate->addComponent<eng::SpriteRenderer>()->sortingOrder = 2;
    auto* fs = b.pieceTemplate->addComponent<fallingScript>();
    fs->fallingSpeed = run.pieceFallingSpeed;
    fs->rotatingSpeed = run.pieceRotatingSpeed;
    fs->time = run.pieceTime;
    return b;
}

// The hero, who carries the game controller; the drill and the fall-test point stand ahead
// of him (the art faces -x).
void heroWithController(eng::Scene& s, const SceneValues::Run& run, const RunPictures& pics) {
    eng::GameObject* hero = s.create("Tovik");
    hero->transform().setPosition({run.heroStartX, run.startMetalPos + 1.2f, -1});
    hero->transform().setLocalScale({-1, 1, 1});  // facing the way the first walk goes
    auto* heroSprite = hero->addComponent<eng::SpriteRenderer>();
    heroSprite->sortingOrder = 5;
    auto* anim = hero->addComponent<eng::Animator>();
    hero->addComponent<eng::RigidBody2D>()->gravityScale = 0;
    auto* heroCol = hero->addComponent<eng::BoxCollider2D>();
    heroCol->size = {0.7f, pics.frameSize.y / 100.f * 0.9f};
    eng::GameObject* drill = s.create("drill", hero);
    drill->transform().setLocalPosition({-run.drillOffset, 0, 0});
    eng::GameObject* endPoint = s.create("end", hero);
    endPoint->transform().setLocalPosition({-run.endOffset, 0, 0});

    // Reachable at once, so that the builders can fill its parts (awake, which sets it too,
    // waits for the end of the build).
    PlayerManager::instance = hero->addComponent<PlayerManager>();
    beamWalk().drill = drill;
    beamWalk().end = endPoint;
    skins().animator = anim;
    skins().spriteRenderer = heroSprite;
}

// The run's scene values and pieces, handed to the controller.
void runController(const SceneValues::Run& run, const RunPictures& pics, const Beam& b) {
    FallAndGameOver& fall = fallAndGameOver();
    BeamWalk& beam = beamWalk();
    heightReadout().countMode = run.countMode;
    beam.leftBoundary = b.left;
    beam.rightBoundary = b.right;
    beam.metalPart = b.first;
    beam.speed = run.speed;
    runTower().floorHeight = run.floorHeight;
    beam.upVector = run.upVector;
    beam.startMetalPos = run.startMetalPos;
    beam.metalPieceTemplate = b.pieceTemplate;
    beam.metalTemplate = b.rowTemplate;
    for (int i = 0; i < run.blockTextures && i < int(pics.blocks.size()); ++i)
        beam.blockTextures.push_back(pics.blocks[size_t(i)]);
    // Floor 0 is the first beam; the pool is indexed by floor number.
    beam.allBlocks.push_back(b.first);
    perfectStreak().perfectCriteria = run.perfectCriteria;
    perfectStreak().increse = run.increse;
    continueAndReplay().saveIncrese = run.saveIncrese;
    perfectStreak().startPerfectTimer = run.startPerfectTimer;
    fall.startFallingCounter = run.startFallingCounter;
    fall.offerSeconds = run.offerSeconds;
    fall.offerTimeScale = run.offerTimeScale;
    fall.rewardGoals = run.rewardGoals;
    fall.deathsGoal = run.deathsGoal;
}

// Skins: sprite, animation state and standing height of each.
void heroSkins(const SceneValues::Run& run, const EconomyValues& ev, const RunPictures& pics) {
    const float beamTop = run.startMetalPos + 0.39f;
    const float frameH = pics.frameSize.y / 100.f;
    // By skin number; a number no skin has keeps an empty entry.
    for (const EconomyValues::Skin* def : ev.skinsByNumber()) {
        const RunPictures::Skin* sk = def ? pics.skin(def->id) : nullptr;
        eng::Animator::State st;
        if (sk)
            for (auto& f : sk->walk) st.frames.push_back(eng::Sprite::whole(f));
        st.fps = 9;
        Skins& looks = skins();
        std::string name = "walk" + std::to_string(looks.skinStateNames.size());
        skins().animator->addState(name, st);
        looks.skinStateNames.push_back(name);
        looks.skinSprites.push_back(st.frames.empty() ? nullptr : st.frames[0]);
        looks.skinY.push_back(beamTop + frameH / 2 - (sk ? sk->footY : 0) / 100.f);
    }
}

// Sky traffic, parked off to the left until their heights are passed.
void skyCraft(eng::Scene& s, const SceneValues::Sky& sky, const RunPictures& pics) {
    SkyTraffic& traffic = skyTraffic();
    auto* planeSr =
        spriteObject(s, "plane", pics.planes.empty() ? nullptr : pics.planes[0], {sky.parkX, 0, 20}, -20);
    auto* zepSr = spriteObject(s, "zeppelin", pics.zeppelins.empty() ? nullptr : pics.zeppelins[0],
                               {sky.parkX, 0, 25}, -30);
    traffic.plane = planeSr->gameObject();
    traffic.zeppelin = zepSr->gameObject();
    traffic.planeRenderer = planeSr;
    traffic.zeppelinRenderer = zepSr;
    for (auto& t : pics.planes) traffic.planeSprites.push_back(eng::Sprite::whole(t));
    for (auto& t : pics.zeppelins) traffic.zeppelinSprites.push_back(eng::Sprite::whole(t));
    traffic.planePositions = sky.planePositions;
    traffic.zeppelingPositions = sky.zeppelingPositions;
    traffic.planeStart = sky.planeStart;
    traffic.zeppelinStart = sky.zeppelinStart;
    traffic.planeSpeed = sky.planeSpeed;
    traffic.zeppelinSpeed = sky.zeppelinSpeed;
}

// Screen fit calibration: the values at two aspect ratios.
void screenFitValues(const SceneValues::ScreenFit& f) {
    ScreenFit& fit = screenFit();
    fit.aRes = f.aRes;
    fit.bRes = f.bRes;
    fit.aCamSize = f.aCamSize;
    fit.bCamSize = f.bCamSize;
    fit.aCamPos = f.aCamPos;
    fit.bCamPos = f.bCamPos;
    fit.aMaxYPos = f.aMaxYPos;
    fit.bMaxYPos = f.bMaxYPos;
    fit.aZoomSpeed = f.aZoomSpeed;
    fit.bZoomSpeed = f.bZoomSpeed;
    fit.aCityCameraPos = f.aCityCameraPos;
    fit.bCityCameraPos = f.bCityCameraPos;
    fit.aCityCameraSize = f.aCityCameraSize;
    fit.bCityCameraSize = f.bCityCameraSize;
    fit.aHeightMeterPos = f.aHeightMeterPos;
    fit.bHeightMeterPos = f.bHeightMeterPos;
}

// Height meter at the screen's side, riding with the camera; metre and foot tick strips.
void heightMeter(eng::Scene& s, eng::GameObject* camObj, const SceneValues::ScreenFit& f,
                 const RunPictures& pics) {
    eng::GameObject* meter = s.create("heightMeter", camObj);
    meter->transform().setLocalPosition({f.aHeightMeterPos, 0, 5});
    meter->addComponent<MeterScroll>()->period = pics.meter ? float(pics.meter->height) / 100.f : 10.24f;
    screenFit().heightMeter = meter;
    for (int m = 0; m < 2; ++m) {
        eng::GameObject* marks = s.create(m == 0 ? "metreMarks" : "footMarks", meter);
        for (int k = 0; k < 4; ++k) spriteObject(s, "ticks", pics.marks[size_t(m)], {0, 0, 0}, 20, marks);
        heightReadout().hightMarks[size_t(m)] = marks;
    }
}

// Sound: one source per slot.
void soundSources(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    eng::GameObject* soundObj = s.create("SoundMaker");
    auto* sm = soundObj->addComponent<SoundMaker>();
    for (int i = 0; i < kSoundCount; ++i) {
        eng::GameObject* srcObj = s.create(soundName(Sound(i)), soundObj);
        auto* src = srcObj->addComponent<eng::AudioSource>();
        src->clip = a.sound.clips[size_t(i)];
        if (Sound(i) == Sound::music) {
            src->loop = v.sound.musicLoop;
            src->playOnAwake = v.sound.musicPlayOnAwake;
            src->volume = v.sound.musicVolume;
        }
        sm->audioSources.push_back(src);
    }
    sm->scoreSounds = a.sound.scoreLadder;
}

}  // namespace

void buildRunWorld(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    const auto& run = v.run;
    const auto& pics = a.run;
    eng::GameObject* camObj = mainCamera(s, v);
    std::vector<eng::GameObject*> backgrounds = skyBackdrops(s, v.economy, pics);
    skyClouds(s, pics);
    std::vector<eng::GameObject*> silhouettes = farSilhouettes(s, run, pics);
    eng::SpriteRenderer* groundSprite = ground(s, run, pics);
    const Beam b = beam(s, run, pics);

    heroWithController(s, run, pics);
    runController(run, pics, b);
    fallAndGameOver().groundSprite = groundSprite;
    Shop& shopPart = shop();
    shopPart.backgrounds = backgrounds;
    for (const auto& bg : v.economy.backgrounds) shopPart.backgroundNumbers.push_back(bg.number);
    shopPart.backgroundBuildings = silhouettes;
    eng::GameObject* firstMovePos = s.create("firstMovePos");
    firstMovePos->transform().setPosition({run.firstMovePos, run.startMetalPos, 0});
    firstMoveHint().firstMovePos = firstMovePos;
    heroSkins(run, v.economy, pics);

    skyCraft(s, v.sky, pics);
    screenFitValues(v.fit);
    heightMeter(s, camObj, v.fit, pics);
    soundSources(s, v, a);
    buildRunEffects(s, v, a);
}

}  // namespace content
