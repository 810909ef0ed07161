#include "audio/sound_maker.h"
#include "platform/time.h"
#include "run/player_manager.h"

namespace {
float xOf(const eng::GameObject* o) { return o->transform().position().x; }
void setX(eng::GameObject* o, float x) {
    eng::Vec3 p = o->transform().position();
    o->transform().setPosition({x, p.y, p.z});
}
}  // namespace

void PlayerManager::handlePerfect() {
    ++strike;
    if (xOf(leftBoundary) == startLeftPos && xOf(rightBoundary) == startRightPos) ++perfectStrike;
    if (perfectStrike >= 2) blocksNum = 2;
    if (strike >= 3) widen(increse);
    if (perfectText) {
        perfectText->setText("Perfect!");
        setShown(perfectText->gameObject(), true);
    }
    perfectTimer = startPerfectTimer;
    if (SoundMaker::instance) {
        SoundMaker::instance->IncrementSound();
        SoundMaker::instance->playSound(Sound::score);
    }
}

void PlayerManager::widen(float a) {
    float left = xOf(leftBoundary) - a;
    float L = 0;
    if (left < startLeftPos) {
        L = startLeftPos - left;
        left = startLeftPos;
    }
    float right = xOf(rightBoundary) + a + L;
    float R = 0;
    if (right > startRightPos) {
        R = right - startRightPos;
        right = startRightPos;
    }
    left -= R;
    if (left < startLeftPos) left = startLeftPos;
    setX(leftBoundary, left);
    setX(rightBoundary, right);
}

void PlayerManager::perfectTimerStep() {
    if (perfectTimer <= 0) return;
    perfectTimer -= eng::Time::deltaTime();
    if (perfectTimer <= 0 && perfectText) setShown(perfectText->gameObject(), false);
}
