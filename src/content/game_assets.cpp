#include "content/game_assets.h"

#include <set>
#include <string>

#include "content/art/run_art.h"
#include "content/asset_loader.h"
#include "platform/data_dir.h"

namespace content {

namespace {

RunPictures runPictures(const art::RunArt& a) {
    RunPictures p;
    p.blocks.assign(a.blocks.begin(), a.blocks.end());
    for (const auto& [id, s] : a.skins) {
        RunPictures::Skin& sk = p.skins[id];
        sk.walk.assign(s.walk.begin(), s.walk.end());
        sk.idle = s.idle;
        sk.footY = float(s.footY);
    }
    p.frameSize = {float(art::RunArt::kFrameWidth), float(art::RunArt::kFrameHeight)};
    p.hand = {float(art::RunArt::kHand.x), float(art::RunArt::kHand.y)};
    for (const auto& [id, it] : a.items) p.items[id] = {it.type, it.sprite, it.icon};
    p.skies = a.skies;
    p.planes.assign(a.planes.begin(), a.planes.end());
    p.zeppelins.assign(a.zeppelins.begin(), a.zeppelins.end());
    p.clouds.assign(a.clouds.begin(), a.clouds.end());
    p.silhouettes.assign(a.farCity.begin(), a.farCity.end());
    p.ground = a.ground;
    p.groundBase = a.groundBase;
    p.logo = a.logo;
    p.meter = a.heightMeter;
    p.marks = a.heightMarks;
    return p;
}

template <typename T>
const T* found(const std::map<std::string, T>& m, const std::string& id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

const RunPictures::Skin* RunPictures::skin(const std::string& id) const { return found(skins, id); }
const RunPictures::Item* RunPictures::item(const std::string& id) const { return found(items, id); }
eng::TexturePtr RunPictures::sky(const std::string& id) const {
    const eng::TexturePtr* t = found(skies, id);
    return t ? *t : nullptr;
}

const std::set<std::string>& firstScreenAssets() {
    static const std::set<std::string>* names = new std::set<std::string>{
        // The run's world behind the title: sky, clouds, far city, the tower's foundation,
        // the first beam and the hero (the first skin, wearing the starting item of each
        // kind). The ground is made before the first frame anyway: it is kept.
        "run.sky.day",
        "run.cloud.0",
        "run.cloud.1",
        "run.farCity.0",
        "run.farCity.1",
        "run.groundBase",
        "run.heightMarks.0",
        "run.block.0",
        "run.skin.tovik",
        "run.item.drill",
        "run.item.hardHat",
        "run.item.sunglasses",
        "run.item.toolBag",
        "effects.toolBelt",
        // The title and its buttons.
        "run.logo",
        "ui.button.0",
        "ui.roundButton.1",
        "ui.roundButton.2",
        "ui.roundButton.3",
        "ui.roundButton.4",
        "ui.overlayPanel",
        "ui.icon.chest",
        "ui.icon.city",
        "ui.icon.coin.0",
        "ui.icon.diamond",
        "ui.icon.settings",
        "ui.icon.shop",
        // What it plays, and the run a tap away: the music, the buttons' click and pop-up,
        // the first drill, the beam, the perfect-cut ladder, coins, the fall, the new
        // building and the plane. The other drills and the chests wait for the pool.
        "sound.music",
        "sound.click",
        "sound.popUp",
        "sound.NormalHit",
        "sound.metal",
        "sound.score",
        "sound.money",
        "sound.fall",
        "sound.falling",
        "sound.novaZgrada",
        "sound.Plane",
        "sound.score00",
        "sound.score01",
        "sound.score02",
        "sound.score03",
        "sound.score04",
        "sound.score05",
        "sound.score06",
        "sound.score07",
        "sound.score08",
        "sound.score09",
    };
    return *names;
}

namespace {

// Assets whose data the game reads itself (the ground's colour goes under the street).
bool kept(const std::string& name) { return name == "run.ground"; }

AssetLoader*& loaderSlot() {
    static AssetLoader* loader = nullptr;
    return loader;
}

}  // namespace

GameAssets planGameAssets(AssetRecipes& recipes) {
    GameAssets g;
    art::RunArt run;
    art::planRunArt(run, recipes.art);
    g.run = runPictures(run);
    art::planUiArt(g.ui, recipes.art);
    art::planCityArt(g.city, recipes.art);
    art::planEffectsArt(g.effects, recipes.art);
    planSoundBank(g.sound, recipes.sounds);
    return g;
}

const GameAssets& gameAssets(bool background) {
    // One for the process, never destroyed: the job pool may still be making assets
    // while the program exits.
    static const GameAssets* assets = [background] {
        AssetRecipes recipes;
        auto* g = new GameAssets(planGameAssets(recipes));
        AssetLoader::Options o;
        if (!eng::dataDir().empty()) o.cacheFolder = eng::dataDir() + "/asset-cache";
        o.now = [](const std::string& name) { return firstScreenAssets().count(name) > 0; };
        o.kept = kept;
        o.background = background;
        auto* loader = new AssetLoader(std::move(o));
        // In the order the pool makes them: the sounds, the run, the panels over it, and
        // the city.
        loader->add(recipes.sounds);
        loader->add(recipes.art);
        loader->load();
        loaderSlot() = loader;
        return g;
    }();
    return *assets;
}

size_t assetsNotReady() { return loaderSlot() ? loaderSlot()->notReady() : 0; }

}  // namespace content
