// Perfect cuts: the streaks they build, the widening of the beam and the "Perfect!" flash.
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/perfect_streak.h"
#include "ui/shown.h"

namespace {
float xOf(const eng::GameObject* o) { return o->transform().position().x; }
void setX(eng::GameObject* o, float x) {
    eng::Vec3 p = o->transform().position();
    o->transform().setPosition({x, p.y, p.z});
}
}  // namespace

void PerfectStreak::handlePerfect() {
    BeamWalk& beam = beamWalk();
    ++strike;
    // Exact comparison: a beam at full width holds the stored start values themselves.
    if (xOf(beam.leftBoundary) == beam.startLeftPos && xOf(beam.rightBoundary) == beam.startRightPos)
        ++perfectStrike;
    // From the second perfect cut in a row at full width, every cut lays two rows...
    if (perfectStrike >= 2) beam.blocksNum = 2;
    // ...and from the third perfect cut in a row the beam grows back.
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

// The beam grows by 2 * amount in all, shifted to stay inside the start-up span: what the
// left end cannot take goes to the right end, and what that cannot take back to the left.
void PerfectStreak::widen(float amount) {
    BeamWalk& beam = beamWalk();
    float leftX = xOf(beam.leftBoundary) - amount;
    float leftOverflow = 0;
    if (leftX < beam.startLeftPos) {
        leftOverflow = beam.startLeftPos - leftX;
        leftX = beam.startLeftPos;
    }
    float rightX = xOf(beam.rightBoundary) + amount + leftOverflow;
    float rightOverflow = 0;
    if (rightX > beam.startRightPos) {
        rightOverflow = rightX - beam.startRightPos;
        rightX = beam.startRightPos;
    }
    leftX -= rightOverflow;
    if (leftX < beam.startLeftPos) leftX = beam.startLeftPos;
    setX(beam.leftBoundary, leftX);
    setX(beam.rightBoundary, rightX);
}

void PerfectStreak::perfectTimerStep() {
    if (perfectTimer <= 0) return;
    perfectTimer -= eng::Time::deltaTime();
    if (perfectTimer <= 0 && perfectText) setShown(perfectText->gameObject(), false);
}
