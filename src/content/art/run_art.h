#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "content/art/art_plan.h"
#include "platform/texture.h"

namespace art {

// The pictures of the tower run, drawn at start-up at 100 pixels per world unit.
// Every texture has straight alpha and a transparent background unless noted.
struct RunArt {
    struct Anchor {
        int x, y;  // pixels in the frame, y down from the top row
    };

    // ---- Beam rows. Three steel girders of exactly kBlockWidth x kBlockHeight pixels,
    // opaque: 0 warm steel, 1 steel with a safety-yellow/black hazard band, 2 weathered
    // orange primer. The full width stands for 5.6 world units and the height is one floor
    // (0.78 units). Every detail repeats every kBlockPeriod pixels, so a crop of any
    // horizontal sub-range reads as a piece of the same girder (and the textures tile in x);
    // the flanges at the top and bottom rows meet cleanly when rows are stacked.
    static constexpr int kBlockTextures = 3;
    static constexpr int kBlockWidth = 560;
    static constexpr int kBlockHeight = 78;
    static constexpr int kBlockPeriod = 70;
    std::array<eng::TexturePtr, kBlockTextures> blocks;

    // ---- The hero, Tovik. Frames of kFrameWidth x kFrameHeight pixels, the character
    // facing -x (left) unmirrored and centred horizontally. Head, face, hand and back are
    // at the same pixels in every frame of every skin, so one item sprite fits them all.
    static constexpr int kWalkFrames = 4;
    static constexpr int kFrameWidth = 128;
    static constexpr int kFrameHeight = 176;
    static constexpr Anchor kHeadTop{62, 44};     // top of the skull (hats sit here)
    static constexpr Anchor kHeadCentre{62, 66};  // centre of the round head
    static constexpr int kHeadRadius = 22;
    static constexpr Anchor kEyes{52, 64};   // between the eyes (glasses, masks)
    static constexpr Anchor kHand{36, 116};  // the fist's centre: a held drill's grip
    static constexpr Anchor kBack{82, 110};  // middle of the back (bags, capes)

    struct Skin {
        std::array<eng::TexturePtr, kWalkFrames> walk;  // one cycle, play in order
        eng::TexturePtr idle;                           // standing still
        std::vector<eng::TexturePtr> preview;           // shop preview cycle: idle + the walk
        // Pixels from the bottom row of the frame up to the soles. With the pivot at the
        // frame's centre the soles lie (kFrameHeight / 2 - footY) / 100 world units below
        // the hero's position.
        int footY = 0;
    };
    // By the id of the skin in the scene data: "tovik" the worker (bare head), "engineer",
    // "zombie" the zombie worker, "ninja", "robot" (hover boots), "superTovik" the superhero.
    std::map<std::string, Skin> skins;

    // Standing height helper: world units from the hero's position (frame centre) down
    // to his soles.
    static float soleDrop(int footY) { return float(kFrameHeight / 2 - footY) / 100.f; }

    // ---- Items, by the id of the item in the scene data. `sprite` is a kFrameWidth x
    // kFrameHeight overlay at the hero frame's pivot (transparent elsewhere); `icon` is
    // kIconSize square for the shop, the item centred on a transparent background. `type` is
    // the slot it is drawn for (the anchor it sits at):
    // 0 drills in the hand: "drill", "trophyDrill" (golden), "zombieDrill" (rusty),
    //   "flameDrill", "crystalDrill";
    // 1 hats: "hardHat", "cap", "crown", "topHat", "zombieBrain";
    // 2 face: "sunglasses", "goggles", "moustache", "bandage" (zombie), "clownNose";
    // 3 back: "toolBag" (a tool backpack), "cape", "jetpack", "scarf", "zombieBones".
    // Every item also looks right drawn over the hero (straps and collars are what cross
    // the body), so all four can sort above him.
    static constexpr int kItemTypes = 4;
    static constexpr int kIconSize = 160;
    struct Item {
        int type = 0;
        eng::TexturePtr sprite;
        eng::TexturePtr icon;
    };
    std::map<std::string, Item> items;

    // ---- Sky traffic, facing -x (they fly left). Planes 360 x 140 (propeller at the
    // left), zeppelins 520 x 180; entry 0 and 1 are the two alternating liveries.
    std::array<eng::TexturePtr, 2> planes;
    std::array<eng::TexturePtr, 2> zeppelins;

    // ---- Sky. Vertical gradients of 8 x 512 (opaque, top row = the top of the sky), by the
    // id of the background in the scene data: "day", "sunset", "night"; clouds about
    // 300 x 140; far-city silhouettes of 1024 x 300 that tile in x (their bottom rows are
    // opaque): 0 light blue-lilac, 1 deeper teal, for two depths.
    std::map<std::string, eng::TexturePtr> skies;
    std::array<eng::TexturePtr, 3> clouds;
    std::array<eng::TexturePtr, 2> farCity;

    // ---- Ground. `ground` 1024 x 256 tiles in x: a site fence on the upper part, the
    // grass edge at kGroundGrassY, dirt below (opaque from there down). `groundBase`
    // 640 x 200: the concrete foundation under the tower, its top face at row 0.
    static constexpr int kGroundGrassY = 112;
    eng::TexturePtr ground;
    eng::TexturePtr groundBase;

    // ---- Title lettering "Tovik's Tower" with a little girder, 900 x 420.
    eng::TexturePtr logo;

    // ---- Height meter, all 96 x 1024 and tiling in y: the ruler body, and the tick marks
    // of the metre scale (heightMarks[0]: a long tick every kMetreTick pixels = 5 m, one
    // floor; short ticks every metre) and of the foot scale (heightMarks[1]: a long tick
    // every kFootTick pixels = 10 ft, a half-length one at 5 ft). The marks lie over the body.
    static constexpr float kMetreTick = 1024.f / 13.f;  // about one floor (78 px)
    static constexpr float kFootTick = 1024.f / 21.f;   // about 10 ft at 5 m per floor
    eng::TexturePtr heightMeter;
    std::array<eng::TexturePtr, 2> heightMarks;
};

// The pictures as placeholders, with the recipes that draw them.
void planRunArt(RunArt& art, ArtPlan& plan);
// Every picture drawn now.
RunArt makeRunArt();

}  // namespace art
