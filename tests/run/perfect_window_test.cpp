// The perfect window a person can hit: the frames in which a tap is a perfect cut, found
// by tapping in each frame of the first walk on a fresh run, at three frame rates.
#include <cmath>

#include "run/beam_walk.h"
#include "run/cut_prediction.h"
#include "run/perfect_streak.h"
#include "support/game_fixture.h"

namespace {

class PerfectWindowTest : public GameFixture {
protected:
    void SetUp() override {}

    enum class Outcome { Rising, Imperfect, Perfect, Fell };

    // A fresh run at `fps`, walking right on the full beam; taps in frame `frame` of the
    // walk (0: the first frame after the hero has risen) and reports what the tap did.
    Outcome tapInFrame(float fps, int frame) {
        boot(1080, 1920, 1.f / fps);
        skipFirstMoveHint();
        press("startGame");
        while (!tapWouldCut()) step();
        step(frame);
        if (runState().isFalling) return Outcome::Fell;
        tap();
        if (runState().isFalling && runState().countNumber == 0) return Outcome::Fell;
        if (runState().countNumber == 0) return Outcome::Rising;
        return perfectStreak().strike == 1 ? Outcome::Perfect : Outcome::Imperfect;
    }
    // The first frame of the walk whose tap would be judged within `distance` of the end.
    int firstFrameWithin(float fps, float distance) {
        boot(1080, 1920, 1.f / fps);
        skipFirstMoveHint();
        press("startGame");
        while (!tapWouldCut()) step();
        int frame = 0;
        while (drillToBeamEndAfterStep(dt) > distance) {
            step();
            ++frame;
        }
        return frame;
    }
};

TEST_F(PerfectWindowTest, SameSpanOfTimeAtThirtySixtyAndOneFortyFourFps) {
    struct Case {
        float fps;
        int minFrames;  // perfect frames at least
    } cases[] = {{30, 4}, {60, 8}, {144, 19}};
    for (const Case& c : cases) {
        boot(1080, 1920, 1.f / c.fps);
        const float fallAt =
            beamWalk().end->transform().localPosition().x - beamWalk().drill->transform().localPosition().x;
        // The window in time: the width of the zone at the walking pace.
        const float windowSeconds = (perfectStreak().perfectCriteria - std::fabs(fallAt)) /
                                    (beamWalk().speed / BeamWalk::kMotionTick);
        // Start a couple of frames before the zone and tap in every frame until he falls.
        const int from = std::max(0, firstFrameWithin(c.fps, perfectStreak().perfectCriteria) - 2);
        int perfect = 0, firstPerfect = -1, lastPerfect = -1;
        Outcome last = Outcome::Imperfect;
        for (int k = from; k < from + 200; ++k) {
            last = tapInFrame(c.fps, k);
            if (last == Outcome::Fell) break;
            if (last == Outcome::Perfect) {
                if (firstPerfect < 0) firstPerfect = k;
                lastPerfect = k;
                ++perfect;
            } else {
                EXPECT_LT(firstPerfect, 0)
                    << c.fps << " fps: an imperfect cut after the first perfect frame " << k;
            }
        }
        EXPECT_EQ(last, Outcome::Fell) << c.fps << " fps";
        EXPECT_GT(firstPerfect, from) << c.fps << " fps: the scan began inside the window";
        EXPECT_EQ(lastPerfect - firstPerfect + 1, perfect) << c.fps << " fps: the window has a hole";
        EXPECT_GE(perfect, c.minFrames) << c.fps << " fps";
        // The same span of time at every rate, to within a frame; at least 83 ms (5 frames at 60).
        const float span = float(perfect) / c.fps;
        EXPECT_NEAR(span, windowSeconds, 1.f / c.fps + 1e-4f) << c.fps << " fps";
        EXPECT_GE(span, 0.083f) << c.fps << " fps";
    }
}

}  // namespace
