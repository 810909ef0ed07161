#pragma once
#include <vector>

#include "platform/sprite.h"
#include "platform/ui.h"

// The shop's preview figure wears the skin the hero wears.
class FigureSkin : public eng::Behaviour<FigureSkin> {
public:
    eng::Image* image = nullptr;
    std::vector<eng::SpritePtr> looks;  // one per skin
    bool ticks() const override { return true; }
    void update() override;
};
