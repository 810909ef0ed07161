#pragma once
#include "platform/ui.h"

// Counts presses of the "Jump" button into its own pair of texts.
class Score : public eng::Behaviour<Score> {
public:
    eng::Text* countText = nullptr;
    eng::Text* scoreText = nullptr;
    int countNumber = 0;
    bool ticks() const override { return true; }
    void update() override;
};
