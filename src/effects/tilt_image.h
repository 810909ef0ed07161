#pragma once
#include "platform/ui.h"

// An image drawn turned by the z angle of an object (its own by default), about a point of
// that object's rectangle (fractions from its left and bottom). UI layout itself has no
// rotation; the chest's shake and the light rays use this.
class TiltImage : public eng::Behaviour<TiltImage, eng::Image> {
public:
    eng::GameObject* pivotObject = nullptr;
    eng::Vec2 pivotPoint{0.5f, 0.5f};

    void emitUI(eng::DrawList& out, const eng::Rect& r, float scale) const override;
};
