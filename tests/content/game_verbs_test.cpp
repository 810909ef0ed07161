// The cut verbs of the scripts report exactly what happened.
#include "content/game_verbs.h"

#include "run/first_move_hint.h"
#include "run/perfect_streak.h"
#include "support/game_fixture.h"
#include "ui/shown.h"

namespace {

class CutVerbTest : public GameFixture {
protected:
    // Runs one verb to its end; returns its last step.
    content::VerbStep run(const std::vector<std::string>& words) {
        content::VerbStep st;
        for (int f = 0; f < 12000; ++f) {
            eng::RawInput in;
            st = content::runGameVerb(*engine, words, f, in);
            if (st.status != content::VerbStep::Running) {
                if (in.pointerUp || in.pointerDown) frame(in);
                return st;
            }
            frame(in);
        }
        return st;
    }
};

TEST_F(CutVerbTest, AtTheFirstMoveHintTheCutVerbsTapThere) {
    press("startGame");
    step(300);
    ASSERT_TRUE(isShown(firstMoveHint().firstMoveText));
    // A distance the held hero never reaches: at the hint it taps at once, a Perfect.
    EXPECT_EQ(run({"cut", "0.05"}).status, content::VerbStep::Done);
    EXPECT_EQ(runState().countNumber, 1);
    EXPECT_EQ(perfectStreak().strike, 1);
}

TEST_F(CutVerbTest, ATapInTheFrameHeWalkedOffIsAFailure) {
    firstMoveHint().firstMove = false;
    press("startGame");
    ASSERT_EQ(run({"cut", "1"}).status, content::VerbStep::Done);
    const int count = runState().countNumber;
    // Nearer than his end point reaches: he steps off in the tap's frame.
    content::VerbStep st = run({"cut", "0.01"});
    EXPECT_EQ(st.status, content::VerbStep::Failed);
    EXPECT_NE(st.message.find("walked off"), std::string::npos) << st.message;
    EXPECT_EQ(runState().countNumber, count);
    EXPECT_TRUE(runState().isFalling);
}

}  // namespace
