#pragma once
#include <cstdint>

#include "platform/math.h"

namespace art {

// Colour from 0xRRGGBB: the same floats as eng::Color::rgb8 of its three bytes.
constexpr eng::Color hex(uint32_t rgb, float a = 1) {
    const auto byte = [rgb](int shift) { return float((rgb >> shift) & 0xFF) / 255.f; };
    return {byte(16), byte(8), byte(0), a};
}

// The colours of the game's pictures, each named once. Every picture in src/content/art
// takes from here the colours it shares with other pictures and those that set the look of
// a whole family: the outline ink, the site's warm steel and safety yellow, the pastel
// facades, the skies, the panels and buttons of the interface. A colour that only one
// detail of one picture uses stays next to the code that draws it.
namespace palette {

using eng::Color;

// ---- Ink and light

// The one outline ink, a dark warm brown: every outline, seam and cast shadow of every
// picture, and the outline of the interface's text (kInk in content/ui_style.h).
inline constexpr Color kInk = hex(0x3a2820);
inline constexpr Color kInkSoft = hex(0x5a463c);  // soft lines on the site: fence rails, formwork seams
inline constexpr Color kWhite = hex(0xffffff);    // highlights, glints, eye whites, white glyphs

// ---- The building site: warm steel, safety yellow, primer

inline constexpr Color kSteel = hex(0xaea596);       // girders, the hero's tools
inline constexpr Color kSteelLight = hex(0xdcd3c4);  // lit flanges, worn edges, struts
inline constexpr Color kSteelDark = hex(0x756b60);   // shaded steel, landing gear
inline constexpr Color kSafetyYellow = hex(0xffc21a);
inline constexpr Color kSafetyOrange = hex(0xff8a1f);
inline constexpr Color kHazardBlack = hex(0x2d2622);  // between the hazard stripes
inline constexpr Color kPrimer = hex(0xd8612c);       // the orange primer girder
inline constexpr Color kPrimerLight = hex(0xf08a4b);  // also the title girder's rivets
inline constexpr Color kPrimerDark = hex(0x97401f);
inline constexpr Color kRust = hex(0x7a3518);      // blotches on the primer
inline constexpr Color kGrime = hex(0x7d6a58);     // soft dirt on bare steel
inline constexpr Color kConcrete = hex(0xc3bcb0);  // the tower's foundation
inline constexpr Color kGrass = hex(0x6cc04a);
inline constexpr Color kGrassDark = hex(0x4f9a3a);
inline constexpr Color kGrassBlade = hex(0x8ad864);
inline constexpr Color kDirtTop = hex(0x9b6a40);
inline constexpr Color kDirtBottom = hex(0x6e4528);

// ---- Accents the hero, his items and the sky traffic share

inline constexpr Color kSignalRed = hex(0xe8423a);    // the superhero, the plane, fence caps, gems
inline constexpr Color kWorkBlue = hex(0x3f7fcc);     // the worker's shirt, liveries
inline constexpr Color kBrightBlue = hex(0x3f86e0);   // the robot, the crystal drill, liveries
inline constexpr Color kOffWhite = hex(0xf6f1e6);     // liveries, the pilot's scarf
inline constexpr Color kLinen = hex(0xf4f1e8);        // the engineer's shirt, scarf stripes
inline constexpr Color kGunmetal = hex(0x59544f);     // drill chuck, jetpack fittings, zeppelin emblem
inline constexpr Color kLeather = hex(0x8b5a2b);      // boots, the pilot's cap, the propeller
inline constexpr Color kDeepBrown = hex(0x4d3526);    // boot soles, the outline of stones
inline constexpr Color kBrass = hex(0xd9b44a);        // buckles
inline constexpr Color kPaleGold = hex(0xfff0a8);     // the crown's tips, the golden drill's trim
inline constexpr Color kSkinPeach = hex(0xf4c49c);    // the worker and the pilot
inline constexpr Color kBlush = hex(0xff8a7a);        // cheeks
inline constexpr Color kHairBrown = hex(0x6b3f22);    // the worker's hair, the moustache
inline constexpr Color kZombieGreen = hex(0x9fc46c);  // zombie skin, the brain's scalp band
inline constexpr Color kSlime = hex(0x9fd86a);        // zombie drips and glowing eyes
inline constexpr Color kIceBlue = hex(0x9fe8ff);      // the crystal drill, the robot's jets
inline constexpr Color kLensBlue = hex(0xbfe8ff);     // goggles
inline constexpr Color kPropellerBlur = hex(0xe8eef2);

// ---- The run's skies, top to bottom (0 day, 1 sunset, 2 night), and what flies in them

inline constexpr Color kDaySky[3] = {hex(0x3d96e2), hex(0x7cc2f2), hex(0xc8ecfb)};
inline constexpr Color kSunsetSky[4] = {hex(0x3b3a8a), hex(0x9a5aa0), hex(0xf0808a), hex(0xffc070)};
inline constexpr Color kNightSky[3] = {hex(0x070b26), hex(0x16204f), hex(0x34407e)};
inline constexpr Color kCloudUnder = hex(0xd6e6f5);  // the cool lower half of a day cloud
inline constexpr Color kCloudOutline = hex(0xb4cbe2);
// The far city's two depths: light blue-lilac (0) and deeper teal (1).
struct FarCityTone {
    Color body, edge, window, lit;
};
inline constexpr FarCityTone kFarCity[2] = {{hex(0xaab8de), hex(0xc3cfea), hex(0xc9d4ef), hex(0xe6ecfa)},
                                            {hex(0x5f8ea3), hex(0x78a7ba), hex(0x86b3c4), hex(0xffe3a0)}};

// ---- The city: the evening sky, pastel facades, lit windows

// The evening sky from the zenith down.
inline constexpr Color kEveningSky[4] = {hex(0x424e96), hex(0x8684cc), hex(0xf0aaaa), hex(0xffd6a4)};
inline constexpr Color kEveningCloud = hex(0xffe8f0);
inline constexpr Color kEveningCloudUnder = hex(0xe8b8d4);
inline constexpr Color kEveningCloudOutline = hex(0x966e96);

inline constexpr Color kLitTop = hex(0xffecaa);  // a lit window, top and bottom of its glow
inline constexpr Color kLitBottom = hex(0xf6ba60);
inline constexpr Color kWarmGlow = hex(0xffe28c);  // lamps and the open chest's light
inline constexpr Color kDoorGlass = hex(0xceecf4);
inline constexpr Color kKnob = hex(0xf6ce5a);        // door knobs
inline constexpr Color kTerracotta = hex(0xc4704a);  // flower boxes and pots
inline constexpr Color kLeafGreen = hex(0x60aa60);   // balcony plants, clipped shrubs
inline constexpr Color kPlantGreen = hex(0x60aa56);  // the small house's potted plants
inline constexpr Color kRoofSteel = hex(0x969caa);   // antennas and vents on the roofs
inline constexpr Color kEarthBrown = hex(0x7e543c);  // clods in the earth, tree trunks

// Mint: plaster with white frames.
inline constexpr Color kMintWall = hex(0xa6dec6);
inline constexpr Color kMintTrim = hex(0xf6faf0);
inline constexpr Color kMintGlassTop = hex(0xc4eaf6);
inline constexpr Color kMintGlassBottom = hex(0x78b2d6);
// Peach: the small house with teal shutters.
inline constexpr Color kPeachWall = hex(0xf8c8a8);
inline constexpr Color kPeachTrim = hex(0xfff1de);
inline constexpr Color kShutterTeal = hex(0x5ca8a0);
inline constexpr Color kPeachGlassTop = hex(0xc8e8f4);
inline constexpr Color kPeachGlassBottom = hex(0x74aace);
// Lavender-blue glass tower.
inline constexpr Color kSpandrel = hex(0x8c92c8);
inline constexpr Color kSpandrelLight = hex(0xced2f4);
inline constexpr Color kMullion = hex(0xdadef2);
inline constexpr Color kMullionShade = hex(0x787eb0);
inline constexpr Color kCurtainWallTop = hex(0xb8d8f6);
inline constexpr Color kCurtainWallBottom = hex(0x6a8ed6);
// Cream brick with stone lintels and dark green frames.
inline constexpr Color kMortar = hex(0xfaeed8);
inline constexpr Color kBricks[4] = {hex(0xeed2a4), hex(0xe8c896), hex(0xf2dab0), hex(0xe2c08e)};
inline constexpr Color kStone = hex(0xfaf4e4);
inline constexpr Color kBrickFrame = hex(0x3e7460);
inline constexpr Color kBrickGlassTop = hex(0xbcdee8);
inline constexpr Color kBrickGlassBottom = hex(0x6092b0);
inline constexpr Color kIron = hex(0x4c4250);  // the fire escape

// ---- The interface

// Button faces: the gradient's top and bottom and the lip below (UiArt::ButtonColor order).
struct ButtonTone {
    Color top, bottom, lip;
};
inline constexpr ButtonTone kGreenButton{hex(0x92e270), hex(0x4ab656), hex(0x2c8642)};
inline constexpr ButtonTone kYellowButton{hex(0xffe476), hex(0xf8b832), hex(0xcc821a)};
inline constexpr ButtonTone kBlueButton{hex(0x80ceff), hex(0x3c94e8), hex(0x2464b4)};
inline constexpr ButtonTone kRedButton{hex(0xff8c7a), hex(0xe84a40), hex(0xac2c2c)};
inline constexpr ButtonTone kGreyButton{hex(0xe8e6e2), hex(0xb8b4ae), hex(0x847e78)};
inline constexpr Color kGlyph = kWhite;              // glyphs on buttons
inline constexpr Color kGlyphShade = hex(0xe2deec);  // their lower tone

inline constexpr Color kPanelCream = hex(0xfff8ea);  // the cream panel's face
inline constexpr Color kPanelShade = hex(0xecd6b4);  // its lower tint
inline constexpr Color kPanelLine = hex(0xecd8b8);   // the line inside its edge
inline constexpr Color kOverlay = hex(0x222848);     // the dark panel for dialogs over the game
inline constexpr Color kOverlayEdge = hex(0x6e7abe);
inline constexpr Color kOverlayLine = hex(0xa0acec);
inline constexpr Color kCardTop = hex(0xfafcff);  // the shop card's face, top and bottom
inline constexpr Color kCardBottom = hex(0xe2eaf6);
inline constexpr Color kCardLine = hex(0xc8d4e8);
inline constexpr Color kTabFace = hex(0xf0f0f0);  // tabs are light greys, tinted when shown
inline constexpr Color kTabShade = hex(0xd0d0d0);

inline constexpr Color kRibbonRed = hex(0xec5648);  // the title ribbon: face, top, tails, trim
inline constexpr Color kRibbonRedTop = hex(0xffa08c);
inline constexpr Color kRibbonRedTail = hex(0xc43a34);
inline constexpr Color kRibbonRedTrim = hex(0xffd66e);
inline constexpr Color kRibbonGold = hex(0xfaba32);  // the highscore ribbon: face, tails
inline constexpr Color kRibbonGoldTail = hex(0xe27828);
inline constexpr Color kLightCream = hex(0xfffadc);  // the highscore ribbon's trim, the prize glow

inline constexpr Color kGold = hex(0xffcc3c);  // coins, stars, the wooden chest's lock
inline constexpr Color kGoldDark = hex(0xe8961e);
inline constexpr Color kGoldPale = hex(0xffec96);  // the coin's star, the highscore ribbon's top
inline constexpr Color kAlertRed = hex(0xec4c40);  // the slash over a switched-off icon

// The interface's text colours (kCream and kGold in content/ui_style.h; kInk above).
inline constexpr Color kTextCream = hex(0xfff8e8);
inline constexpr Color kTextGold = hex(0xffd640);

}  // namespace palette
}  // namespace art
