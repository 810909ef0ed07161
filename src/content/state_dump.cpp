#include "content/state_dump.h"

#include <string>
#include <vector>

#include "audio/sound_maker.h"
#include "content/auto_player.h"
#include "content/build_parts.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "run/player_manager.h"
#include "saved/keys.h"
#include "ui/modal_stack.h"

namespace content {

namespace {
nlohmann::json vec(eng::Vec3 v) { return {v.x, v.y, v.z}; }
bool shown(const eng::GameObject* o) { return isShown(o); }
}  // namespace

nlohmann::json gameState(eng::Engine&) {
    nlohmann::json g = nlohmann::json::object();
    PlayerManager* pm = PlayerManager::instance;
    if (!pm) return g;
    g["started"] = pm->started;
    g["ready"] = pm->ready;
    g["isFalling"] = pm->isFalling;
    g["built"] = pm->built;
    g["saved"] = pm->saved;
    g["placed"] = pm->placed;
    g["myBool"] = pm->myBool;
    g["countNumber"] = pm->countNumber;
    g["blocksNum"] = pm->blocksNum;
    g["strike"] = pm->strike;
    g["perfectStrike"] = pm->perfectStrike;
    g["targetHeight"] = pm->targetHeight;
    g["fallCounter"] = pm->fallCounter;
    g["lastPos"] = pm->lastPos;
    g["rewardsList"] = pm->rewardsList;
    g["paused"] = pm->paused();
    g["resumeCountdown"] = pm->resumeTimeLeft;
    g["highScore"] = eng::store().getInt(keys::highScore);
    g["hero"] = vec(pm->heroPosition());
    g["leftBoundary"] = pm->leftBoundary->transform().position().x;
    g["rightBoundary"] = pm->rightBoundary->transform().position().x;
    nlohmann::json floors = nlohmann::json::array();
    for (const auto& f : pm->floors->items) floors.push_back({{"size", f.size}, {"pos", f.pos}});
    g["floors"] = floors;
    if (eng::Camera* cam = eng::Camera::main())
        g["camera"] = {{"pos", vec(cam->transform().position())}, {"fov", cam->orthographicSize}};
    nlohmann::json panels = nlohmann::json::object();
    auto panel = [&](const char* name, const eng::GameObject* o) { panels[name] = shown(o); };
    panel("instructionText", pm->instructionText);
    panel("gameOverPanel", pm->gameOverPanel);
    panel("fallPanel", pm->fallPanel);
    panel("perfectText", pm->perfectText ? pm->perfectText->gameObject() : nullptr);
    panel("firstMoveText", pm->firstMoveText);
    panel("continueText", pm->continueText);
    panel("newHighscore", pm->newHighscore);
    panel("counterTextObject", pm->counterTextObject);
    panel("logo", pm->logo);
    panel("soundMenu", pm->soundMenu);
    panel("shopPanel", pm->shopPanel);
    panel("cityPanel", pm->cityPanel);
    panel("diamondsPanel", pm->diamondsPanel);
    panel("itemDialog", pm->itemDialog);
    panel("replaceDialog", pm->replaceDialog);
    panel("newCityDialog", pm->newCityDialog);
    panel("pausePanel", pm->pausePanel);
    g["panels"] = panels;
    // The modal layers shown, bottom first; the last one is on top.
    nlohmann::json layers = nlohmann::json::array();
    if (ModalStack::instance)
        for (ModalLayer* l : ModalStack::instance->layers()) layers.push_back(l->gameObject()->name());
    g["modalLayers"] = layers;
    nlohmann::json texts = nlohmann::json::object();
    if (pm->countText) texts["countText"] = pm->countText->text();
    if (!pm->highscoreTexts.empty() && pm->highscoreTexts[0])
        texts["highscore"] = pm->highscoreTexts[0]->text();
    if (pm->earnedText) texts["earned"] = pm->earnedText->text();
    if (!pm->ftTexts.empty() && pm->ftTexts[0]) texts["unit"] = pm->ftTexts[0]->text();
    g["texts"] = texts;
    g.update(cityState(*pm));
    g.update(economyState(*pm));
    if (AutoPlayer* ap = AutoPlayer::instance)
        g["autoplay"] = {{"runs", ap->runsDone},
                         {"floors", ap->runFloors},
                         {"coinsFromSales", ap->coinsFromSales},
                         {"placements", ap->placements}};
    g["sounds"] = SoundMaker::instance ? SoundMaker::instance->takePlayed() : std::vector<std::string>{};
    return g;
}

}  // namespace content
