#include "content/game_verbs.h"

#include <cmath>
#include <cstdlib>

#include "platform/ad_network.h"
#include "platform/camera.h"
#include "platform/time.h"
#include "run/cut_prediction.h"
#include "run/player_manager.h"

namespace content {

namespace {
// "ad watch": wait for the ad overlay, then watch it to its end; "ad skip": close it as
// soon as it shows. Both fail when no ad shows within a second.
VerbStep runAdVerb(const std::vector<std::string>& words, int frame) {
    VerbStep step;
    static bool seen = false;
    if (frame == 0) seen = false;
    if (words.size() != 2 || (words[1] != "watch" && words[1] != "skip")) {
        step.status = VerbStep::Failed;
        step.message = "ad needs watch or skip";
        return step;
    }
    bool shown = eng::ads::MobileAds::overlayShown();
    step.status = VerbStep::Running;
    if (!seen) {
        if (shown) {
            seen = true;
            if (words[1] == "skip") eng::ads::MobileAds::closeOverlay();
        } else if (frame > 60) {
            step.status = VerbStep::Failed;
            step.message = "no ad was shown";
        }
        return step;
    }
    if (!shown) step.status = VerbStep::Done;
    return step;
}
}  // namespace

VerbStep runGameVerb(eng::Engine&, const std::vector<std::string>& words, int frame, eng::RawInput& input) {
    VerbStep step;
    if (!words.empty() && words[0] == "ad") return runAdVerb(words, frame);
    if (words.empty() || words[0] != "cut") return step;
    static bool tapped = false;
    static int cutsBefore = 0;  // the controller's cut count when the tap went down
    if (frame == 0) tapped = false;
    PlayerManager* pm = PlayerManager::instance;
    if (words.size() != 2 || !pm) {
        step.status = VerbStep::Failed;
        step.message = "cut needs one argument: a distance in world units, or perfect";
        return step;
    }
    float d = 0;
    if (words[1] == "perfect") {
        d = pm->perfectCriteria * 0.98f;
    } else {
        char* endp = nullptr;
        d = std::strtof(words[1].c_str(), &endp);
        if (!endp || *endp || !std::isfinite(d) || d < 0) {
            step.status = VerbStep::Failed;
            step.message = "cut: bad distance " + words[1];
            return step;
        }
    }
    if (tapped) {
        input.pointerUp = true;
        input.pointerHeld = false;
        // The tap's frame may have been the one he stepped off in: then nothing was cut.
        if (pm->cutCount == cutsBefore) {
            step.status = VerbStep::Failed;
            step.message = "cut: the hero walked off the beam in the tap's frame; nothing was cut";
            return step;
        }
        step.status = VerbStep::Done;
        return step;
    }
    if (pm->isFalling || pm->built) {
        step.status = VerbStep::Failed;
        step.message = "cut: the hero fell before the cut";
        return step;
    }
    if (frame > 10000) {
        step.status = VerbStep::Failed;
        step.message = "cut: no cut within 10000 frames";
        return step;
    }
    step.status = VerbStep::Running;
    // Judged after the walk of the tap's frame: look one step ahead. The first-move hint
    // holds him until a tap, so there the tap comes at once, whatever the distance.
    const bool heldAtHint = pm->firstMove && isShown(pm->firstMoveText);
    if (tapWouldCut(*pm) && (heldAtHint || drillToBeamEndAfterStep(*pm, eng::Time::deltaTime()) <= d)) {
        cutsBefore = pm->cutCount;
        input.pointerDown = true;
        input.pointerHeld = true;
        input.pointer = {float(eng::Screen::width) / 2, float(eng::Screen::height) / 2};
        tapped = true;
    }
    return step;
}

std::string gameVerbHelp() {
    return "  cut D           wait until the hero stands at his height and his drill is at most D world\n"
           "                  units from the beam end he walks to, then tap (exit 3 if he falls first,\n"
           "                  if he walked off in the tap's frame and nothing was cut, or after 10000\n"
           "                  frames); held at the first-move hint, he is tapped there at once\n"
           "  cut perfect     the same with D just inside the perfect-cut distance (at the hint, the\n"
           "                  hint's own perfect cut)\n"
           "  ad watch        wait for the rewarded ad that a press started, watch it to the end\n"
           "                  (the reward is paid); exit 3 if no ad shows within 60 frames\n"
           "  ad skip         the same, but close the ad as soon as it shows (nothing is paid)\n";
}

}  // namespace content
