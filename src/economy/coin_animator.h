#pragma once
#include <vector>

#include "platform/component.h"
#include "platform/sprite.h"
#include "platform/ui.h"

// The frame cycle shared by the skin previews and the spinning coins: sprite 0 until the
// counter passes animFrames[0], sprite k from the first frame after animFrames[k-1] is
// passed, and a restart at sprite 0 once the last switch time is reached.
void previewRestart(int& curSprite, float& animcounter, eng::Image* image,
                    const std::vector<eng::SpritePtr>& sprites);
void previewStep(const std::vector<float>& animFrames, int& curSprite, float& animcounter, eng::Image* image,
                 const std::vector<eng::SpritePtr>& sprites, float dt);

// Animates any UI image through a cycle of sprites (the coin icons).
class coinAnimator : public eng::Behaviour<coinAnimator> {
public:
    std::vector<float> animFrames;
    int curSprite = 0;
    float animcounter = 0;
    eng::Image* skinImage = nullptr;
    std::vector<eng::SpritePtr> sprites;

    bool ticks() const override { return true; }
    void start() override;
    void update() override;
};
