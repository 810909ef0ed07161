#pragma once
// A pulse of the phone's motor on every cut: a short tick for a cut that loses a piece, a
// firmer one for a perfect cut, and a long one when the hero walks off the beam. Where the
// platform has a vibrator (platform/haptics.h); a switch beside the sound switches turns
// the pulses off, stored like them.
#include "platform/component.h"
#include "platform/ui.h"

class CutHaptics : public eng::Behaviour<CutHaptics> {
public:
    static CutHaptics* instance;
    static constexpr int kCutPulse = 15;  // milliseconds
    static constexpr int kPerfectPulse = 35;
    static constexpr int kFallPulse = 90;

    eng::Image* switchImage = nullptr;  // the switch in the sound menu; null where none is shown
    eng::SpritePtr onSprite, offSprite;

    void awake() override;
    void start() override;
    void onDestroy() override;
    bool ticks() const override { return true; }
    void update() override;

    /// The switch: pulses on or off (stored, 1 = off).
    void muteHaptics();
    bool muted() const;

private:
    void showSwitch();
    int seenCuts_ = -1;
    bool wasFalling_ = false;
};
