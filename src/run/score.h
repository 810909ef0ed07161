#pragma once
#include "platform/ui.h"

// Counts presses of the "Jump" button (Space or Enter) into its own pair of texts, which
// show from the first press on.
class Score : public eng::Behaviour<Score> {
public:
    eng::Text* countText = nullptr;  // the count in decimal (scene)
    eng::Text* scoreText = nullptr;  // a copy of it (scene; optional)
    int countNumber = 0;
    bool ticks() const override { return true; }
    void update() override;
};
