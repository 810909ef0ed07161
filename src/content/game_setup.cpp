/*
 * Brings the game up in one pass: data folder, log, store, random seed, scene and ad values,
 * assets, bindings, then the scene and its helper objects. Each step that can fail returns false
 * with a message, and later steps rely on the earlier ones. The autoplay functions at the end work
 * through AutoPlayer::instance and answer false or zero while there is none.
 */
#include "content/game_setup.h"

#include <chrono>
#include <memory>

#include "content/ads_settings.h"
#include "content/auto_player.h"
#include "content/build_parts.h"
#include "content/first_screen_maker.h"
#include "content/game_assets.h"
#include "content/scene_builder.h"
#include "content/scene_values.h"
#include "platform/data_dir.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/random.h"

namespace content {

namespace {
// Static because the scene builder set below refers to them after setupGame has returned.
SceneValues g_values;
AdsSettings g_ads;
}  // namespace

bool setupGame(eng::Engine& engine, const GameOptions& options, std::string& error) {
    // Must come first: the log, the preferences file and the asset cache all take their folder
    // from eng::dataDir().
    if (!options.dataDir.empty()) eng::setDataDir(options.dataDir);
    const std::string& dir = eng::dataDir();
    eng::setLogFile(dir + "/tovik.log");
    if (options.store)
        eng::setStore(options.store);
    else if (options.memoryStore)
        eng::setStore(std::make_shared<eng::MemoryStore>());
    else
        eng::setStore(std::make_shared<eng::SqliteStore>(dir + "/prefs.db"));
    // The chosen seed also goes to the auto player below, so a fixed nonzero seed fixes both.
    uint64_t seed =
        options.seed ? options.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::seed(seed);
    const std::string sceneFile =
        options.sceneFile.empty() ? assetPath("assets/scene.json") : options.sceneFile;
    if (!loadSceneValues(sceneFile, g_values, error)) return false;
    if (!loadAdsSettings(assetPath("assets/ads.json"), g_ads, error)) return false;
    eng::ads::NetworkSettings network = g_ads.network;
    if (options.adNetwork) network = *options.adNetwork;
    eng::ads::MobileAds::setSettings(network);
    const GameAssets& assets = gameAssets(!options.headless);
    if (assets.run.blocks.empty()) {
        error = "assets: no block texture was drawn";
        return false;
    }
    registerBindings();
    // Holding a reference is fine here, since gameAssets returns one object that is never
    // destroyed.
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
    // What its first frame shows is made before that frame is drawn; the rest goes to the
    // job pool then.
    engine.scene().create("FirstScreenMaker")->addComponent<FirstScreenMaker>();
    if (!options.autoplay.empty()) {
        AutoPlayer::Mode mode;
        int number = 0;
        if (!AutoPlayer::parseMode(options.autoplay, mode, number)) {
            error = "unknown autoplay mode " + options.autoplay;
            return false;
        }
        auto* player = engine.scene().create("AutoPlayer")->addComponent<AutoPlayer>();
        // The number parsed with the mode goes to noiseMs in Player mode and to targetFloors in
        // every other.
        player->mode = mode;
        (mode == AutoPlayer::Mode::Player ? player->noiseMs : player->targetFloors) = number;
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
    // Quit still comes from the real input, so the program can be closed while it plays itself.
    in.quit = input.quit;
    input = in;
    return true;
}

int autoplayRuns() { return AutoPlayer::instance ? AutoPlayer::instance->runsDone : 0; }

}  // namespace content
