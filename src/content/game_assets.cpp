#include "content/game_assets.h"

#include "content/art/run_art.h"

namespace content {

namespace {

RunPictures runPictures(const art::RunArt& a) {
    RunPictures p;
    p.blocks.assign(a.blocks.begin(), a.blocks.end());
    for (const auto& s : a.skins) {
        RunPictures::Skin sk;
        sk.walk.assign(s.walk.begin(), s.walk.end());
        sk.idle = s.idle;
        sk.footY = float(s.footY);
        p.skins.push_back(sk);
    }
    p.frameSize = {float(art::RunArt::kFrameWidth), float(art::RunArt::kFrameHeight)};
    p.hand = {float(art::RunArt::kHand.x), float(art::RunArt::kHand.y)};
    for (size_t t = 0; t < a.items.size(); ++t)
        for (const auto& it : a.items[t]) {
            p.items[t].push_back(it.sprite);
            p.itemIcons[t].push_back(it.icon);
        }
    p.planes.assign(a.planes.begin(), a.planes.end());
    p.zeppelins.assign(a.zeppelins.begin(), a.zeppelins.end());
    p.skies.assign(a.skies.begin(), a.skies.end());
    p.clouds.assign(a.clouds.begin(), a.clouds.end());
    p.silhouettes.assign(a.farCity.begin(), a.farCity.end());
    p.ground = a.ground;
    p.groundBase = a.groundBase;
    p.logo = a.logo;
    p.meter = a.heightMeter;
    p.marks = a.heightMarks;
    return p;
}

}  // namespace

const GameAssets& gameAssets() {
    static const GameAssets assets = [] {
        GameAssets g;
        g.run = runPictures(art::makeRunArt());
        g.ui = art::makeUiArt();
        g.city = art::makeCityArt();
        g.effects = art::makeEffectsArt();
        g.sound = makeSoundBank();
        return g;
    }();
    return assets;
}

}  // namespace content
