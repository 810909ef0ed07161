#pragma once
#include "platform/component.h"

// An arrow of the city view: while the pointer rests on it and is held, the main camera
// moves half a world unit per frame along one axis.
class cameraDrag : public eng::Behaviour<cameraDrag> {
public:
    int dir = 1;        // the step sign
    bool xAxis = true;  // true: along x; false: along y
    int direction = 0;  // dir while the pointer is on the arrow, else 0

    static constexpr float kStep = 0.5f;  // world units per frame, whatever the frame time

    bool ticks() const override { return true; }
    bool handlesPointer() const override { return true; }
    // 0 before the first frame and again whenever the arrow is shown. (Not in start(): the
    // engine starts a component that was just shown after the frame's pointer events, and
    // a reset there would drop the press that lands on it in that frame.)
    void onEnable() override { direction = 0; }
    void onPointerEnter() override { direction = dir; }
    void onPointerExit() override { direction = 0; }
    void update() override;
};
