#pragma once
// Stars over the sky at great heights (and always with the night sky): a picture that covers
// the camera's view and fades in with the camera's height.
#include "platform/component.h"

class StarField : public eng::Behaviour<StarField> {
public:
    float fromY = 95, fullY = 150;        // camera heights where the stars begin and are all out
    eng::GameObject* nightSky = nullptr;  // the night backdrop; with it the stars always show (scene)
    bool ticks() const override { return true; }
    void update() override;
    float opacity() const { return opacity_; }

private:
    float opacity_ = 0;
};
