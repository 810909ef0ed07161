#pragma once
// The game controller's record of the latest cut, for the effects that play on it (sparks,
// dust, the recoil, the camera kick, the pop, the vibration). The cut (run/beam.cpp) writes
// it; the effects watch cutCount change and read the rest.
#include "platform/math.h"

struct LastCut {
    int cutCount = 0;                // cuts made since the scene loaded; effects watch it change (cut)
    eng::Vec2 lastCutPoint;          // where the latest cut drilled: the drill's x, the beam's y (cut)
    bool lastCutPerfect = false;     // the latest cut was perfect (cut)
    bool lastCutWalkedRight = true;  // the latest cut was made walking towards +x (cut)
};

/// The controller's record of the latest cut (a controller must be in the scene).
LastCut& lastCut();
