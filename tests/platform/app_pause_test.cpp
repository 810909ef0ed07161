/*
 * Tests how the engine behaves while its window is out of focus or minimised. The fixture runs an
 * engine with a component that counts its updates and a full-screen button that counts its clicks,
 * and the tests feed it window and pointer events through RawInput, frame by frame. The pause
 * state and the mixer are shared by the whole process, so absences are compared with a count taken
 * at the start of the test, not with zero.
 */
#include "platform/app_pause.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_mixer.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

// Counts its updates.
class Ticker : public eng::Behaviour<Ticker> {
public:
    int updates = 0;
    bool ticks() const override { return true; }
    void update() override { ++updates; }
};

// An engine with a ticking component and a full-screen button.
class AppPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AppPause::attach();
        engine = std::make_unique<eng::Engine>();
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        engine->scene().setBuilder([this](eng::Scene& s) {
            ticker = s.create("ticker")->addComponent<Ticker>();
            eng::GameObject* canvas = s.create("canvas");
            canvas->addComponent<eng::Canvas>();
            canvas->addComponent<eng::RectTransform>();
            eng::GameObject* b = s.create("button", canvas);
            b->addComponent<eng::RectTransform>()->sizeDelta = {1080, 1920};
            b->addComponent<eng::Image>();
            b->addComponent<eng::Button>()->addListener([this] { ++clicks; });
        });
        engine->scene().load();
        frame({});
    }
    void frame(eng::RawInput in) {
        // The pointer is at the middle of the 1080 by 1920 screen whatever the caller passed, so
        // it is over the button in every frame and a missing click is never a plain miss.
        in.pointer = {540, 960};
        engine->frame(0.1f, in);
    }
    // A click takes two frames: one with the press, one with the release.
    void tap() {
        eng::RawInput down;
        down.pointerDown = down.pointerHeld = true;
        frame(down);
        eng::RawInput up;
        up.pointerUp = true;
        frame(up);
    }
    static eng::RawInput away() {
        eng::RawInput in;
        in.focusLost = in.minimized = true;  // as a window that is minimised reports it
        return in;
    }
    static eng::RawInput back() {
        eng::RawInput in;
        in.focusGained = in.restored = true;
        return in;
    }

    std::unique_ptr<eng::Engine> engine;
    Ticker* ticker = nullptr;
    int clicks = 0;
};

TEST_F(AppPauseTest, AwayTheGameStandsStillTakesNoPointerAndItsSoundFades) {
    const int absences = eng::AppPause::absences();
    const double clock = eng::Time::time();
    const int updates = ticker->updates;
    frame(away());
    EXPECT_TRUE(eng::AppPause::away());
    EXPECT_EQ(eng::AppPause::absences(), absences + 1);  // focus lost and minimised count once
    EXPECT_EQ(eng::AudioMixer::instance().masterTarget(), 0.f);
    // These frames ask for 30 * 0.1 = 3 seconds, yet the clock must stay exactly equal below.
    for (int i = 0; i < 30; ++i) frame({});
    tap();  // nothing takes it, not even UI
    EXPECT_EQ(eng::Time::time(), clock);
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(clicks, 0);
    frame(away());  // a second report while away changes nothing
    EXPECT_EQ(eng::AppPause::absences(), absences + 1);

    frame(back());
    EXPECT_FALSE(eng::AppPause::away());
    EXPECT_EQ(eng::AudioMixer::instance().masterTarget(), 1.f);
    // The frame that brings the app back already runs, and it runs once: the 34 frames spent away
    // are not made up for.
    EXPECT_EQ(ticker->updates, updates + 1);
    EXPECT_GT(eng::Time::time(), clock);
    tap();
    EXPECT_EQ(clicks, 1);
    frame(back());
    EXPECT_EQ(eng::AppPause::absences(), absences + 1);
}

// The window's press when the focus goes: released with it, clicking nothing.
TEST_F(AppPauseTest, APressUnderWayWhenTheAppGoesEndsWithoutAClick) {
    eng::RawInput down;
    down.pointerDown = down.pointerHeld = true;
    frame(down);
    eng::Button* button = engine->scene().findAny("button")->getComponent<eng::Button>();
    // Without a press taken here, the checks below would pass for nothing.
    ASSERT_TRUE(button->pressed());
    eng::RawInput lost = away();
    lost.pointerUp = true;
    frame(lost);
    EXPECT_FALSE(button->pressed());
    frame(back());
    // One more frame, so that a click delivered late would be counted too.
    frame({});
    EXPECT_EQ(clicks, 0);
}

TEST_F(AppPauseTest, AwayAndBackInOneFrameRunsItAndANewEngineStartsInFront) {
    eng::RawInput both = away();
    both.focusGained = both.restored = true;
    const int updates = ticker->updates;
    const int absences = eng::AppPause::absences();
    frame(both);
    EXPECT_EQ(ticker->updates, updates + 1);
    EXPECT_EQ(eng::AppPause::absences(), absences + 1);

    frame(away());
    // The gain moves only as output is mixed, so some samples are pulled to bring it below 1;
    // otherwise the checks on the new engine would prove nothing.
    std::vector<float> out(64);
    eng::AudioMixer::instance().mix(out.data(), int(out.size()));
    EXPECT_LT(eng::AudioMixer::instance().masterGain(), 1.f);
    // The old engine is destroyed first; assigning alone would build the new one while the old
    // still lives.
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    EXPECT_FALSE(eng::AppPause::away());
    EXPECT_EQ(eng::AudioMixer::instance().masterGain(), 1.f);
    EXPECT_EQ(eng::AudioMixer::instance().masterTarget(), 1.f);
}

}  // namespace
