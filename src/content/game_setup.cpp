#include "content/game_setup.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "audio/sound_maker.h"
#include "content/ads_settings.h"
#include "content/auto_player.h"
#include "content/build_parts.h"
#include "content/game_assets.h"
#include "content/scene_builder.h"
#include "content/scene_values.h"
#include "platform/data_dir.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace content {

namespace {
SceneValues g_values;
AdsSettings g_ads;
}

bool setupGame(eng::Engine& engine, const GameOptions& options, std::string& error) {
    if (!options.dataDir.empty()) eng::setDataDir(options.dataDir);
    const std::string& dir = eng::dataDir();
    eng::setLogFile(dir + "/tovik.log");
    if (options.store)
        eng::setStore(options.store);
    else if (options.memoryStore)
        eng::setStore(std::make_shared<eng::MemoryStore>());
    else
        eng::setStore(std::make_shared<eng::SqliteStore>(dir + "/prefs.db"));
    uint64_t seed = options.seed ? options.seed
                                 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::seed(seed);
    if (!loadSceneValues(assetPath("assets/scene.json"), g_values, error)) return false;
    if (!loadAdsSettings(assetPath("assets/ads.json"), g_ads, error)) return false;
    eng::ads::NetworkSettings network = g_ads.network;
    if (options.adNetwork) network = *options.adNetwork;
    eng::ads::MobileAds::setSettings(network);
    const GameAssets& assets = gameAssets();
    if (assets.run.blocks.empty()) {
        error = "assets: no block texture was drawn";
        return false;
    }
    registerBindings();
    engine.scene().setBuilder([&assets](eng::Scene& s) {
        buildAds(s, g_values, g_ads);
        buildScene(s, g_values, assets);
    });
    engine.scene().load();
    // A scene that cannot work (its wiring is broken) stops start-up with the reasons.
    if (!engine.scene().buildError().empty()) {
        error = engine.scene().buildError();
        return false;
    }
    if (!options.autoplay.empty()) {
        AutoPlayer::Mode mode;
        int floors = 0;
        if (!AutoPlayer::parseMode(options.autoplay, mode, floors)) {
            error = "unknown autoplay mode " + options.autoplay;
            return false;
        }
        auto* player = engine.scene().create("AutoPlayer")->addComponent<AutoPlayer>();
        player->mode = mode;
        player->targetFloors = floors;
        player->seed = seed;
    }
    return true;
}

bool isAutoplayMode(const std::string& mode) {
    AutoPlayer::Mode m;
    int floors = 0;
    return AutoPlayer::parseMode(mode, m, floors);
}

bool autoplayInput(eng::RawInput& input) {
    if (!AutoPlayer::instance) return false;
    eng::RawInput in = AutoPlayer::instance->nextInput();
    in.quit = input.quit;
    input = in;
    return true;
}

int autoplayRuns() { return AutoPlayer::instance ? AutoPlayer::instance->runsDone : 0; }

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
    g["panels"] = panels;
    nlohmann::json texts = nlohmann::json::object();
    if (pm->countText) texts["countText"] = pm->countText->text();
    if (!pm->highscoreTexts.empty() && pm->highscoreTexts[0]) texts["highscore"] = pm->highscoreTexts[0]->text();
    if (pm->earnedText) texts["earned"] = pm->earnedText->text();
    if (!pm->ftTexts.empty() && pm->ftTexts[0]) texts["unit"] = pm->ftTexts[0]->text();
    g["texts"] = texts;
    g.update(cityState(*pm));
    g.update(economyState(*pm));
    if (AutoPlayer* ap = AutoPlayer::instance)
        g["autoplay"] = {{"runs", ap->runsDone}, {"floors", ap->runFloors}, {"coinsFromSales", ap->coinsFromSales},
                         {"placements", ap->placements}};
    g["sounds"] = SoundMaker::instance ? SoundMaker::instance->takePlayed() : std::vector<std::string>{};
    return g;
}

namespace {
// "ad watch": wait for the ad overlay, then watch it to its end; "ad skip": close it as
// soon as it shows. Both fail when no ad shows within a second.
VerbStep runAdVerb(const std::vector<std::string>& words, int frame) {
    VerbStep step;
    static bool seen = false;
    if (frame == 0) seen = false;
    if (words.size() != 2 || (words[1] != "watch" && words[1] != "skip")) {
        step.status = VerbStep::Failed;
        step.message = "ad needs watch or skip";
        return step;
    }
    bool shown = eng::ads::MobileAds::overlayShown();
    step.status = VerbStep::Running;
    if (!seen) {
        if (shown) {
            seen = true;
            if (words[1] == "skip") eng::ads::MobileAds::closeOverlay();
        } else if (frame > 60) {
            step.status = VerbStep::Failed;
            step.message = "no ad was shown";
        }
        return step;
    }
    if (!shown) step.status = VerbStep::Done;
    return step;
}
}  // namespace

VerbStep runGameVerb(eng::Engine&, const std::vector<std::string>& words, int frame, eng::RawInput& input) {
    VerbStep step;
    if (!words.empty() && words[0] == "ad") return runAdVerb(words, frame);
    if (words.empty() || words[0] != "cut") return step;
    static bool tapped = false;
    if (frame == 0) tapped = false;
    PlayerManager* pm = PlayerManager::instance;
    if (words.size() != 2 || !pm) {
        step.status = VerbStep::Failed;
        step.message = "cut needs one argument: a distance in world units, or perfect";
        return step;
    }
    float d = 0;
    if (words[1] == "perfect") {
        d = pm->perfectCriteria * 0.98f;
    } else {
        char* endp = nullptr;
        d = std::strtof(words[1].c_str(), &endp);
        if (!endp || *endp || !std::isfinite(d) || d < 0) {
            step.status = VerbStep::Failed;
            step.message = "cut: bad distance " + words[1];
            return step;
        }
    }
    if (tapped) {
        input.pointerUp = true;
        input.pointerHeld = false;
        step.status = VerbStep::Done;
        return step;
    }
    if (pm->isFalling || pm->built) {
        step.status = VerbStep::Failed;
        step.message = "cut: the hero fell before the cut";
        return step;
    }
    if (frame > 10000) {
        step.status = VerbStep::Failed;
        step.message = "cut: no cut within 10000 frames";
        return step;
    }
    float drillX = pm->drill->transform().position().x;
    float dist = pm->myBool ? pm->rightBoundary->transform().position().x - drillX
                            : drillX - pm->leftBoundary->transform().position().x;
    step.status = VerbStep::Running;
    // Judged after the walk of the tap's frame: look one step ahead.
    float nextStep = pm->speed * eng::Time::deltaTime() / 0.017f;
    if (pm->started && pm->heroPosition().y >= pm->targetHeight && dist - nextStep <= d) {
        input.pointerDown = true;
        input.pointerHeld = true;
        input.pointer = {float(eng::Screen::width) / 2, float(eng::Screen::height) / 2};
        tapped = true;
    }
    return step;
}

std::string gameVerbHelp() {
    return "  cut D           wait until the hero stands at his height and his drill is at most D world\n"
           "                  units from the beam end he walks to, then tap (exit 3 if he falls first\n"
           "                  or after 10000 frames)\n"
           "  cut perfect     the same with D just inside the perfect-cut distance\n"
           "  ad watch        wait for the rewarded ad that a press started, watch it to the end\n"
           "                  (the reward is paid); exit 3 if no ad shows within 60 frames\n"
           "  ad skip         the same, but close the ad as soon as it shows (nothing is paid)\n";
}

}  // namespace content
