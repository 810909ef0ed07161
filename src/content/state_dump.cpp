/*
 * Takes a snapshot of the running game as one JSON object, read from the singletons of the run,
 * the city, the economy and the menus. With no controller the object stays empty. Otherwise the
 * run's flags and numbers go in first, then the visibility of panels, the modal layers and the
 * texts. The city and the economy supply objects of their own, which are merged into the top level
 * rather than nested.
 */
#include "content/state_dump.h"

#include <string>
#include <vector>

#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/second_district.h"
#include "content/auto_player.h"
#include "content/build_parts.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_pause.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

namespace content {

namespace {
// Becomes a plain array, so {1, 2, 3} is written as [1.0, 2.0, 3.0] without field names.
nlohmann::json vec(eng::Vec3 v) { return {v.x, v.y, v.z}; }
bool shown(const eng::GameObject* o) { return isShown(o); }
}  // namespace

nlohmann::json gameState(eng::Engine&) {
    nlohmann::json g = nlohmann::json::object();
    // Returns before any run state is touched; the caller then gets {} rather than null.
    if (!controllerPresent()) return g;
    HeightReadout& readout = heightReadout();
    FallAndGameOver& fall = fallAndGameOver();
    PerfectStreak& perfect = perfectStreak();
    BeamWalk& beam = beamWalk();
    RunPhase& run = runPhase();
    g["started"] = run.started;
    g["ready"] = run.ready;
    g["isFalling"] = run.isFalling;
    g["built"] = run.built;
    g["saved"] = run.saved;
    g["placed"] = lots().placed;
    g["myBool"] = run.myBool;
    g["countNumber"] = runTower().countNumber;
    g["blocksNum"] = beam.blocksNum;
    g["strike"] = perfect.strike;
    g["perfectStrike"] = perfect.perfectStrike;
    g["targetHeight"] = beam.targetHeight;
    g["fallCounter"] = fall.fallCounter;
    g["lastPos"] = fall.lastPos;
    g["rewardsList"] = fall.rewardsList;
    g["paused"] = runPause().paused();
    g["resumeCountdown"] = runPause().resumeTimeLeft;
    g["highScore"] = eng::store().getInt(keys::highScore);
    g["hero"] = vec(heroPosition());
    g["leftBoundary"] = beam.leftBoundary->transform().position().x;
    g["rightBoundary"] = beam.rightBoundary->transform().position().x;
    nlohmann::json floors = nlohmann::json::array();
    // One object per floor, in the order of the list. Since the array is created explicitly, a
    // tower without floors gives [] and not null.
    for (const auto& f : runTower().floors->items) floors.push_back({{"size", f.size}, {"pos", f.pos}});
    g["floors"] = floors;
    // Without a main camera the key is left out altogether. "fov" carries the orthographic size,
    // not an angle.
    if (eng::Camera* cam = eng::Camera::main())
        g["camera"] = {{"pos", vec(cam->transform().position())}, {"fov", cam->orthographicSize}};
    nlohmann::json panels = nlohmann::json::object();
    // Writes into `panels` by reference, so every call has to come before `panels` is copied into
    // `g`.
    auto panel = [&](const char* name, const eng::GameObject* o) { panels[name] = shown(o); };
    panel("instructionText", continueAndReplay().instructionText);
    panel("gameOverPanel", fall.gameOverPanel);
    panel("fallPanel", fall.fallPanel);
    // Here the field is a component, so its owning object is looked up; the test avoids calling
    // through a null pointer.
    panel("perfectText", perfect.perfectText ? perfect.perfectText->gameObject() : nullptr);
    panel("firstMoveText", firstMoveHint().firstMoveText);
    panel("continueText", continueAndReplay().continueText);
    panel("newHighscore", fall.newHighscore);
    panel("counterTextObject", readout.counterTextObject);
    panel("logo", menus().logo);
    panel("soundMenu", menus().soundMenu);
    panel("shopPanel", shop().shopPanel);
    panel("cityPanel", cityView().cityPanel);
    panel("diamondsPanel", wallet().diamondsPanel);
    panel("itemDialog", itemsAndQuests().itemDialog);
    panel("replaceDialog", lots().replaceDialog);
    panel("newCityDialog", secondDistrict().newCityDialog);
    panel("pausePanel", runPause().pausePanel);
    g["panels"] = panels;
    // The modal layers shown, bottom first; the last one is on top.
    nlohmann::json layers = nlohmann::json::array();
    // With no stack the list stays empty, but "modalLayers" is still written as [].
    if (ModalStack::instance)
        for (ModalLayer* l : ModalStack::instance->layers()) layers.push_back(l->gameObject()->name());
    g["modalLayers"] = layers;
    nlohmann::json texts = nlohmann::json::object();
    if (readout.countText) texts["countText"] = readout.countText->text();
    // The emptiness test must come first, because it guards the [0] after it. Only the first text
    // stands for the whole list, and a missing text leaves its key out.
    if (!readout.highscoreTexts.empty() && readout.highscoreTexts[0])
        texts["highscore"] = readout.highscoreTexts[0]->text();
    if (fall.earnedText) texts["earned"] = fall.earnedText->text();
    if (!readout.ftTexts.empty() && readout.ftTexts[0]) texts["unit"] = readout.ftTexts[0]->text();
    g["texts"] = texts;
    // update() overwrites keys that already exist, so a name used above would be replaced by the
    // city's or the economy's value. Both calls must return JSON objects, as update() throws on
    // other types.
    g.update(cityState());
    g.update(economyState());
    if (AutoPlayer* ap = AutoPlayer::instance)
        g["autoplay"] = {{"runs", ap->runsDone},
                         {"floors", ap->runFloors},
                         {"coinsFromSales", ap->coinsFromSales},
                         {"placements", ap->placements}};
    // The typed empty vector gives both branches one type and makes the result [] when there is no
    // sound maker.
    g["sounds"] = SoundMaker::instance ? SoundMaker::instance->takePlayed() : std::vector<std::string>{};
    return g;
}

}  // namespace content
