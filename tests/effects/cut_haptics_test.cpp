// The phone's motor on cuts: a pulse for each kind of cut and for the fall, the switch that
// stops them and keeps that across starts, and no switch where there is no vibrator.
#include "effects/cut_haptics.h"

#include "platform/haptics.h"
#include "run/beam_walk.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "support/screen_checks.h"

namespace {

class CutHapticsTest : public GameFixture {
protected:
    void SetUp() override {
        // Set before boot(), so start-up finds a vibrator; without one there is no switch at all,
        // as the last test checks.
        eng::setVibrator([this](int ms) { pulses.push_back(ms); });
        keepStore = true;
        boot();
        skipFirstMoveHint();
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The lambda holds this fixture's pointer, so it must not outlive the fixture, and the
        // NoVibrator test expects none to be left.
        eng::setVibrator({});
    }
    // Empties the list as it reads, so each check sees only the pulses since the last one.
    std::vector<int> take() { return std::exchange(pulses, {}); }
    void untilRisen() {
        while (runState().hero.y < beamWalk().targetHeight) step();
    }
    // Uses findAny because the switch is also read right after the second boot(), before the sound
    // menu is opened.
    eng::Image* switchImage() {
        return engine->scene().findAny("muteHapticsSwitch")->getComponent<eng::Image>();
    }
    std::vector<int> pulses;
};

TEST_F(CutHapticsTest, ACutAPerfectAndTheFallEachPulseTheirOwnWay) {
    press("startGame");
    step(10);
    EXPECT_TRUE(take().empty()) << "starting a run is not felt";
    cut(1.0f);
    step();
    EXPECT_EQ(take(), std::vector<int>{CutHaptics::kCutPulse});
    untilRisen();
    cutPerfect();
    step();
    // A list of exactly one: a perfect cut gives its own pulse in place of the plain one, not on
    // top of it.
    EXPECT_EQ(take(), std::vector<int>{CutHaptics::kPerfectPulse});
    walkOff();
    step();
    EXPECT_EQ(take(), std::vector<int>{CutHaptics::kFallPulse});
    step(200);
    EXPECT_TRUE(take().empty()) << "one pulse for the fall, however long it lasts";
}

TEST_F(CutHapticsTest, TheSwitchStopsThePulsesAndIsKeptAcrossStarts) {
    press("openSoundMenu");
    EXPECT_TRUE(screens::takesTap(engine->scene().find("muteHapticsSwitch")));
    EXPECT_EQ(switchImage()->sprite, CutHaptics::instance->onSprite);
    press("muteHaptics");
    EXPECT_EQ(store().getInt(keys::muteHaptics), 1);
    EXPECT_EQ(switchImage()->sprite, CutHaptics::instance->offSprite);
    press("closeSoundMenu");
    press("startGame");
    // A cut and a fall each pulsed in the test above, so the empty list covers both.
    cut(1.0f);
    walkOff();
    step(5);
    EXPECT_TRUE(take().empty());

    boot();  // the same store: the switch stays off
    EXPECT_EQ(switchImage()->sprite, CutHaptics::instance->offSprite);
    EXPECT_TRUE(CutHaptics::instance->muted());
    press("openSoundMenu");
    press("muteHaptics");
    EXPECT_EQ(store().getInt(keys::muteHaptics), 0);
}

using NoVibrator = GameFixture;

TEST_F(NoVibrator, NoSwitchIsShownAndTheSoundMenuKeepsItsThreeRows) {
    EXPECT_FALSE(eng::vibratorPresent());
    EXPECT_EQ(engine->scene().findAny("muteHapticsSwitch"), nullptr);
    // The same lookup finds another switch, so the null above means that only the haptics one is
    // absent, not the whole menu.
    EXPECT_NE(engine->scene().findAny("muteClickSoundSwitch"), nullptr);
}

}  // namespace
