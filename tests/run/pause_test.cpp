// The app away and back: nothing of the game moves while it is away; a run comes back under
// "Paused" and goes on after its tap and a 3-2-1, the tap cutting nothing; other screens
// simply come back; the ad network hears of it all, and the sound fades out and in.
#include "city/city_view.h"
#include "economy/shop.h"
#include "effects/resume_countdown.h"
#include "platform/app_pause.h"
#include "platform/audio_mixer.h"
#include "platform/platform_test_support.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/last_cut.h"
#include "run/run_pause.h"
#include "support/game_fixture.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

namespace {

class PauseTest : public GameFixture {
protected:
    void background() {
        eng::RawInput in;
        in.focusLost = in.minimized = true;
        frame(in);
    }
    void foreground() {
        eng::RawInput in;
        in.focusGained = in.restored = true;
        frame(in);
    }
    // A run under way: two floors, the hero walking.
    void walking() {
        press("startGame");
        cutPerfect();
        cut(1.f);
        step(10);
        ASSERT_TRUE(runState().started);
        ASSERT_FALSE(runState().isFalling);
    }
    // Steps until the 3-2-1 is over, the hero standing still all along; the numbers it
    // showed, in order.
    std::vector<std::string> countdown() {
        std::vector<std::string> shown;
        eng::Text* number = pausePanel()->getComponent<ResumeCountdown>()->number;
        const eng::Vec3 hero = runState().hero;
        for (int i = 0; i < 600 && isShown(runPause().pausePanel); ++i) {
            EXPECT_EQ(runState().hero, hero) << "frame " << i << " of the 3-2-1";
            if (isShown(number->gameObject()) && (shown.empty() || shown.back() != number->text()))
                shown.push_back(number->text());
            step();
        }
        return shown;
    }
    eng::GameObject* pausePanel() { return runPause().pausePanel; }

    eng::test::LogCapture log;  // the ad network's lines
};

TEST_F(PauseTest, AwayTheRunStandsStillAndBackItWaitsForATapThatOnlyResumes) {
    walking();
    const eng::Vec3 hero = runState().hero;
    const int floors = runState().countNumber, cuts = lastCut().cutCount;
    const eng::Vec3 camera = eng::Camera::main()->transform().position();
    background();
    EXPECT_TRUE(runPause().paused());
    step(600);
    foreground();
    // Back in front: "Paused" on top, holding the run; the hero has not moved.
    EXPECT_TRUE(runPause().paused());
    EXPECT_EQ(ModalStack::top(), pausePanel()->getComponent<ModalLayer>());
    EXPECT_TRUE(ModalStack::runHeld());
    step(120);
    EXPECT_EQ(runState().hero, hero);
    EXPECT_EQ(eng::Camera::main()->transform().position(), camera);

    // The tap anywhere resumes and cuts nothing; the 3-2-1 runs with the hero still standing.
    tap();
    EXPECT_FALSE(runPause().paused());
    EXPECT_EQ(runState().countNumber, floors);
    EXPECT_EQ(lastCut().cutCount, cuts);
    EXPECT_EQ(countdown(), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(runState().countNumber, floors);
    EXPECT_FALSE(ModalStack::runHeld());
    step(5);
    EXPECT_NE(runState().hero.x, hero.x);  // he walks on
    // A tap now is a cut again.
    cut(1.f);
    EXPECT_EQ(lastCut().cutCount, cuts + 1);
}

TEST_F(PauseTest, AFallingHeroStaysInTheAirAndTheOfferKeepsItsTime) {
    skipFirstMoveHint();
    press("startGame");
    cut(1.f);
    walkOff();
    step(20);
    ASSERT_TRUE(isShown(fallAndGameOver().fallPanel));
    const eng::Vec3 hero = runState().hero;
    const float offerLeft = fallAndGameOver().offerTimeLeft, fallCounter = fallAndGameOver().fallCounter;
    const float camSize = eng::Camera::main()->orthographicSize;
    background();
    step(600);
    foreground();
    step(60);
    EXPECT_EQ(runState().hero, hero);
    EXPECT_EQ(fallAndGameOver().offerTimeLeft, offerLeft);
    EXPECT_EQ(fallAndGameOver().fallCounter, fallCounter);
    EXPECT_EQ(eng::Camera::main()->orthographicSize, camSize);
    EXPECT_EQ(ModalStack::top(), pausePanel()->getComponent<ModalLayer>());  // over the offer
    tap();
    countdown();
    EXPECT_TRUE(isShown(fallAndGameOver().fallPanel));
    step(10);
    EXPECT_LT(runState().hero.y, hero.y);  // the fall goes on
}

TEST_F(PauseTest, AwayAgainDuringTheCountdownWaitsForANewTap) {
    walking();
    background();
    foreground();
    tap();
    step(30);
    ASSERT_GT(runPause().resumeTimeLeft, 0.f);
    background();
    step(10);
    foreground();
    EXPECT_TRUE(runPause().paused());
    EXPECT_EQ(runPause().resumeTimeLeft, 0.f);
    step(300);
    EXPECT_TRUE(isShown(pausePanel()));  // still waiting
    tap();
    EXPECT_EQ(countdown().size(), 3u);
}

// Screens outside a run have nothing to lose: they come back as they were.
TEST_F(PauseTest, TheTitleTheCityAndTheShopSimplyComeBack) {
    struct Case {
        const char* open;  // the button that opens the screen, or none for the title
        eng::GameObject* (*panel)();
    };
    const Case cases[] = {
        {nullptr, [] { return continueAndReplay().instructionText; }},
        {"openCityView", [] { return cityView().cityPanel; }},
        {"openShopPanel", [] { return shop().shopPanel; }},
    };
    for (const Case& c : cases) {
        boot();
        if (c.open) press(c.open);
        step(5);
        background();
        step(100);
        foreground();
        step(5);
        EXPECT_FALSE(runPause().paused()) << (c.open ? c.open : "title");
        EXPECT_FALSE(isShown(pausePanel())) << (c.open ? c.open : "title");
        EXPECT_TRUE(isShown(c.panel())) << (c.open ? c.open : "title");
    }
    // A run's end is no run under way either.
    boot();
    skipFirstMoveHint();
    press("startGame");
    cut(1.f);
    walkOff();
    press("declineContinue");
    background();
    foreground();
    step();
    EXPECT_FALSE(isShown(pausePanel()));
}

TEST_F(PauseTest, TheAdNetworkHearsOfItAndTheSoundFadesOutAndBackIn) {
    walking();
    log.clear();
    auto& mixer = eng::AudioMixer::instance();
    std::vector<float> out(size_t(eng::kAudioSampleRate * eng::AppPause::kFadeSeconds) + 64);
    background();
    EXPECT_EQ(mixer.masterTarget(), 0.f);
    mixer.mix(out.data(), int(out.size()));  // the fade's length of output
    EXPECT_EQ(mixer.masterGain(), 0.f);
    takePlayedSounds();
    step(100);
    EXPECT_TRUE(takePlayedSounds().empty());  // and nothing plays meanwhile
    foreground();
    EXPECT_EQ(mixer.masterTarget(), 1.f);
    mixer.mix(out.data(), int(out.size()));
    EXPECT_EQ(mixer.masterGain(), 1.f);
    step(3);  // the network's notifications come through the main thread
    EXPECT_EQ(log.matching({"App State is "}),
              (std::vector<std::string>{"App State is Background", "App State is Foreground"}));
}

}  // namespace
