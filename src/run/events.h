#pragma once
#include "platform/component.h"

// The replay button: reloads the whole scene.
class Events : public eng::Behaviour<Events> {
public:
    void ReplayLevel();
};
