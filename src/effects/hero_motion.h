#pragma once
// Life in the hero: a bob of the body and a swinging tool belt as he walks (by the distance
// walked, so every frame rate looks the same), a bite and recoil on every cut, and a standing
// pose with a slow breath whenever he does not walk (the title screen, the first-move hint,
// the wait after a continue). The fall keeps its spin. Only the drawing moves: the hero's
// object, his drill and his end point stay where the run puts them.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

class HeroMotion : public eng::Behaviour<HeroMotion> {
public:
    static constexpr float kCutSeconds = 0.24f;
    std::vector<eng::SpritePtr> idleSprites;  // the standing picture of each skin (scene)
    eng::GameObject* toolBelt = nullptr;      // the belt, a child of the hero hanging at his waist (scene)
    // The standing picture, a child of the hero drawn in place of his walk (which goes on
    // unseen underneath, so the skin and the animator keep their state) (scene).
    eng::SpriteRenderer* standingBody = nullptr;
    float bobHeight = 0.035f;  // world units the body rises at each step
    float stepLength = 0.45f;  // world units walked per step

    bool ticks() const override { return true; }
    void start() override;
    void update() override;
    bool standing() const { return standing_; }
    eng::Vec2 bodyOffset() const { return offset_; }  // where the body is drawn, world units
    float beltAngle() const { return beltAngle_; }

private:
    void applyOffset(eng::Vec2 world);
    bool standing_ = false;
    float walkPhase_ = 0;  // radians; a step per half turn
    float breath_ = 0;     // seconds of standing
    float cutAge_ = kCutSeconds;
    int seenCuts_ = 0;
    float lastX_ = 0;
    float beltAngle_ = 0, beltSpeed_ = 0;
    eng::Vec3 beltBase_;
    eng::Vec2 offset_;
};
