#pragma once
#include "platform/component.h"

// The ruler at the screen's left edge: it rides with the camera, its left side on the
// view's, on any screen and through the fall's zoom-out, while its ticks stay fixed in the
// world. Each child is a stack of like tick strips one period apart, as tall as the view
// needs (strips are cloned from the first as the view grows).
class MeterScroll : public eng::Behaviour<MeterScroll> {
public:
    float period = 10.24f;  // world units between repeats of the tick texture
    float edgeGap = 0.45f;  // world units from the view's left edge to the ruler's middle (SetCameraSize)
    bool ticks() const override { return true; }
    void update() override;
    /// Strips a view `viewHeight` tall needs: an even number, so that the ticks keep their place.
    static int stripsFor(float viewHeight, float period);
};
