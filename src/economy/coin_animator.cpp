// The sprite cycle of the skin previews and of the spinning coin icons.
#include "economy/coin_animator.h"

#include "platform/time.h"

namespace {
void show(eng::Image* image, const std::vector<eng::SpritePtr>& sprites, int i) {
    // A cycle with fewer sprites than switch times keeps the sprite it shows.
    if (image && i >= 0 && i < int(sprites.size())) image->sprite = sprites[size_t(i)];
}
}  // namespace

void previewRestart(int& curSprite, float& animcounter, eng::Image* image,
                    const std::vector<eng::SpritePtr>& sprites) {
    curSprite = 0;
    animcounter = 0;
    show(image, sprites, 0);
}

void previewStep(const std::vector<float>& animFrames, int& curSprite, float& animcounter, eng::Image* image,
                 const std::vector<eng::SpritePtr>& sprites, float dt) {
    if (animFrames.empty()) return;
    if (!(animcounter < animFrames.back())) {
        previewRestart(curSprite, animcounter, image, sprites);
        return;
    }
    if (curSprite < 0 || curSprite >= int(animFrames.size())) curSprite = 0;
    if (animcounter > animFrames[size_t(curSprite)]) {
        ++curSprite;
        show(image, sprites, curSprite);
    }
    animcounter += dt;
}

void coinAnimator::start() { previewRestart(curSprite, animcounter, skinImage, sprites); }

void coinAnimator::update() {
    previewStep(animFrames, curSprite, animcounter, skinImage, sprites, eng::Time::deltaTime());
}
