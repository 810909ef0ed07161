#pragma once
// The round buttons of the main screen fade to a low opacity while a run is under way, so the
// tower shows through them, and come back when it ends. They stay pressable throughout.
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

class RunFade : public eng::Behaviour<RunFade> {
public:
    static constexpr float kSeconds = 0.35f;  // the fade's length either way
    float runOpacity = 0.3f;                  // opacity during a run
    std::vector<eng::GameObject*> faded;      // the buttons (scene)

    bool ticks() const override { return true; }
    void start() override;
    void update() override;
    float opacity() const { return opacity_; }

private:
    struct Part {
        eng::Graphic* graphic;
        float alpha;  // its own opacity, as built
    };
    std::vector<Part> parts_;
    float opacity_ = 1;
};
