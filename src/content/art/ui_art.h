#pragma once
#include <array>

#include "content/art/art_plan.h"
#include "platform/texture.h"

namespace art {

// The pictures of the user interface, drawn at start-up for the 1080 x 1920 reference
// canvas. Stretchable pictures are 9-slice friendly: the corners lie inside the border
// given next to each one (in pixels, the same on all four sides unless noted) and the
// middle rows and columns are uniform, so they stretch without distortion.
struct UiArt {
    // Button colours, the index of every per-colour array below.
    enum ButtonColor { kGreen = 0, kYellow, kBlue, kRed, kGrey, kButtonColors };

    static constexpr int kPanelBorder = 64;       // panel, overlayPanel: 256 x 256
    static constexpr int kRibbonBorder = 150;     // headerRibbon 512 x 140: left and right only
    static constexpr int kButtonBorder = 60;      // buttons: 256 x 160
    static constexpr int kButtonPressDrop = 10;   // the face moves down this far when pressed
    static constexpr int kRoundPressDrop = 8;     // the same for round buttons
    static constexpr int kTabBorder = 50;         // tab 220 x 120
    static constexpr int kCardBorder = 50;        // shopCard 300 x 380
    static constexpr int kHighscoreBorder = 180;  // highscoreRibbon 700 x 160: left and right only
    static constexpr int kCoinSpinFrames = 6;

    eng::TexturePtr panel;         // cream panel with an outline and a soft drop shadow
    eng::TexturePtr overlayPanel;  // dark translucent panel for dialogs over the game
    eng::TexturePtr headerRibbon;  // title ribbon with folded tails, no text

    std::array<eng::TexturePtr, kButtonColors> buttons;         // 256 x 160, lip and shadow
    std::array<eng::TexturePtr, kButtonColors> buttonsPressed;  // face lowered, darker
    std::array<eng::TexturePtr, kButtonColors> roundButtons;    // 200 x 200
    std::array<eng::TexturePtr, kButtonColors> roundButtonsPressed;

    // Icons: 160 x 160 on a transparent background, centred, with a dark outline.
    struct Icons {
        eng::TexturePtr coin;
        std::array<eng::TexturePtr, kCoinSpinFrames> coinSpin;  // one turn, frame 0 = coin
        eng::TexturePtr diamond, shop, city, chest;
        eng::TexturePtr soundOn, soundOff, musicOn, musicOff, clickOn, clickOff;
        eng::TexturePtr settings, close;
        eng::TexturePtr arrowLeft, arrowRight, arrowUp, arrowDown;
        eng::TexturePtr play, replay, videoAd, lock, check, star, trophy, skull, ruler;
        eng::TexturePtr sell;   // money bag
        eng::TexturePtr build;  // hammer
    } icons;

    // Sound menu switches, 220 x 110: green pill with the knob right / grey pill, knob left.
    eng::TexturePtr onSprite, offSprite;

    // A chest as two stacked pictures of the same size (320 x 280), shown one over the
    // other in the same place: while closed both show `closed`; when opened picture 1
    // (behind the prizes) shows `open1`, the raised lid and the inside, and picture 2 (in
    // front of the prizes) shows `open2`, the front of the body.
    struct Chest {
        eng::TexturePtr closed, open1, open2;
    };
    std::array<Chest, 2> chests;  // 0 wooden, 1 premium (purple and gold)
    eng::TexturePtr lightRays;    // 600 x 600 burst to put behind prizes

    eng::TexturePtr tab;              // 220 x 120 shop page tab, light greys to be tinted
    eng::TexturePtr shopCard;         // 300 x 380 shop slot card
    eng::TexturePtr perfectBurst;     // 500 x 180 star burst, room for text in the middle
    eng::TexturePtr highscoreRibbon;  // 700 x 160 ribbon, room for text in the middle
};

// The pictures as placeholders, with the recipes that draw them.
void planUiArt(UiArt& art, ArtPlan& plan);
// Every picture drawn now.
UiArt makeUiArt();

}  // namespace art
