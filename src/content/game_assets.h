#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "content/art/art_plan.h"
#include "content/art/city_art.h"
#include "content/art/effects_art.h"
#include "content/art/ui_art.h"
#include "content/sfx/sound_bank.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace eng {
class Engine;
}

namespace content {

// The pictures of the run, as the scene uses them. Skins, items and skies are kept under
// the ids the scene data gives the skins, items and backgrounds.
struct RunPictures {
    std::vector<eng::TexturePtr> blocks;
    struct Skin {
        std::vector<eng::TexturePtr> walk;
        eng::TexturePtr idle;
        float footY = 0;  // pixels from the bottom of the frame to his soles
    };
    std::map<std::string, Skin> skins;
    eng::Vec2 frameSize{128, 176};
    eng::Vec2 hand{0, 0};  // pixels in the frame (x from the left, y from the top)
    struct Item {
        int type = 0;            // the slot it is drawn for: 0 drill, 1 hat, 2 face, 3 back
        eng::TexturePtr sprite;  // overlay of the hero frame
        eng::TexturePtr icon;    // shop picture
    };
    std::map<std::string, Item> items;
    std::map<std::string, eng::TexturePtr> skies;
    std::vector<eng::TexturePtr> planes, zeppelins, clouds, silhouettes;
    eng::TexturePtr ground, groundBase, logo, meter;
    std::array<eng::TexturePtr, 2> marks;

    // The pictures drawn for an id; none if there are none.
    const Skin* skin(const std::string& id) const;
    const Item* item(const std::string& id) const;
    eng::TexturePtr sky(const std::string& id) const;
};

// Everything generated for the game, kept across scene reloads. What the first screen
// shows and plays (and the sounds of the run it starts) is made, or read back from the
// data folder's asset cache, before the first frame is drawn: the sounds, and what the
// scene's build reads itself, on the first call of gameAssets; the pictures in the first
// frame, once its scene stands as the frame shows it (makeFirstScreen). The rest is made by
// the job pool from the next frame on, and anything needed before its job is done waits
// for it (AssetLoader).
struct GameAssets {
    RunPictures run;
    art::UiArt ui;
    art::CityArt city;
    art::EffectsArt effects;
    ::SoundBank sound;
};

// Every recipe of the game's assets: pictures in the order run, panels, city, and sounds.
struct AssetRecipes {
    art::ArtPlan art;
    std::vector<SoundRecipe> sounds;
};
// The game's assets as placeholders (sizes and names set, no data), with their recipes.
GameAssets planGameAssets(AssetRecipes& recipes);

// Set up on the first call, with the cache of the data folder of then. Without
// `background` (headless runs, which draw only for screenshots) the pool makes nothing:
// pictures are made when something draws them.
const GameAssets& gameAssets(bool background = true);

// Makes the pictures that the engine's scene shows (its draw list as the scene stands)
// and that are not made yet, then hands the rest to the job pool (on the first call). The
// first frame of every scene that setupGame builds calls it (FirstScreenMaker).
void makeFirstScreen(eng::Engine& engine);

// The assets that were not ready when they were needed, in the order it happened: their
// job was waited for or done on the spot (AssetLoader::notReady).
std::vector<std::string> assetsNotReady();

}  // namespace content
