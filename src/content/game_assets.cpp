#include "content/game_assets.h"

#include <string>

#include "content/art/run_art.h"
#include "content/asset_loader.h"
#include "platform/data_dir.h"
#include "platform/engine.h"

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
        o.kept = kept;
        o.background = background;
        auto* loader = new AssetLoader(std::move(o));
        // In the order the pool makes them: the sounds, the run, the panels over it, and
        // the city.
        loader->add(recipes.sounds);
        loader->add(recipes.art);
        // The sounds heard from the start (the music plays as the scene is built), and
        // what the build reads (kept).
        AssetLoader::Wanted heard;
        for (const SoundRecipe& r : recipes.sounds)
            if (r.fromTheStart) heard.sounds.insert(r.clip.get());
        loader->makeNow(heard);
        loaderSlot() = loader;
        return g;
    }();
    return *assets;
}

void makeFirstScreen(eng::Engine& engine) {
    AssetLoader* loader = loaderSlot();
    if (!loader) return;
    engine.buildDrawList();
    AssetLoader::Wanted shown;
    for (const eng::DrawItem& item : engine.drawList().items)
        if (item.texture) shown.pictures.insert(item.texture);
    loader->makeNow(shown);
    loader->queueTheRest();
}

std::vector<std::string> assetsNotReady() {
    return loaderSlot() ? loaderSlot()->notReady() : std::vector<std::string>{};
}

}  // namespace content
