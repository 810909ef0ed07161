#include "platform/app_pause.h"

#include "platform/audio_mixer.h"
#include "platform/frame_hook.h"

namespace eng {

namespace {

class PauseHook : public FrameHook {
public:
    void engineStarted() override {
        away_ = false;
        AudioMixer::instance().resetMaster();
    }
    // Focus lost and minimised often come together, and so do their returns: each change
    // counts once.
    void appStateChanged(bool foreground) override {
        if (foreground == !away_) return;
        away_ = !foreground;
        if (away_) ++absences_;
        AudioMixer::instance().fadeTo(away_ ? 0.f : 1.f, AppPause::kFadeSeconds);
    }
    bool holdsGame() const override { return away_; }
    bool holdsPointer() const override { return away_; }

    bool away_ = false;
    int absences_ = 0;
};

// A global, not engine state: it lives beside the engines as the window does, and its
// count of absences runs on across them. Never destroyed, like every hook.
PauseHook& hook() {
    static PauseHook* h = [] {
        auto* made = new PauseHook;
        addFrameHook(made);
        return made;
    }();
    return *h;
}

}  // namespace

bool AppPause::away() { return hook().away_; }
int AppPause::absences() { return hook().absences_; }
void AppPause::attach() { hook(); }

}  // namespace eng
