#include "content/game_verbs.h"

#include "platform/ad_network.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/time.h"
#include "run/cut_prediction.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/last_cut.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"
#include "ui/shown.h"

namespace content {

namespace {

// Farther than any drill is from a beam's end: "cut 100" cuts at once.
constexpr double kLongestCut = 100;

// The distance of "cut D"; false with the reason when D is not a number in range.
bool cutDistance(const std::string& word, float& d, std::string& why) {
    double v = 0;
    if (!eng::parseDouble(word, v) || v < 0 || v > kLongestCut) {
        why = "cut: " + eng::quoted(word) + " is not a distance in world units (0 to " +
              std::to_string(int(kLongestCut)) + ") or perfect";
        return false;
    }
    d = float(v);
    return true;
}

// "ad watch": wait for the ad overlay, then watch it to its end; "ad skip": close it as
// soon as it shows. Both fail when no ad shows within a second.
VerbStep runAdVerb(const std::vector<std::string>& words, int frame) {
    VerbStep step;
    static bool seen = false;
    if (frame == 0) seen = false;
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

VerbStep::Status checkGameVerb(const std::vector<std::string>& words, std::string& why) {
    if (words.empty() || (words[0] != "cut" && words[0] != "ad")) return VerbStep::NotMine;
    if (words[0] == "ad") {
        if (words.size() == 2 && (words[1] == "watch" || words[1] == "skip")) return VerbStep::Done;
        why = "ad takes one word, watch or skip, as in 'ad watch'";
        return VerbStep::Failed;
    }
    if (words.size() != 2) {
        why = "cut takes one argument, a distance in world units or perfect, as in 'cut 0.2'";
        return VerbStep::Failed;
    }
    float d = 0;
    return words[1] == "perfect" || cutDistance(words[1], d, why) ? VerbStep::Done : VerbStep::Failed;
}

VerbStep runGameVerb(eng::Engine&, const std::vector<std::string>& words, int frame, eng::RawInput& input) {
    VerbStep step;
    const VerbStep::Status check = checkGameVerb(words, step.message);
    if (check != VerbStep::Done) {
        step.status = check;
        return step;
    }
    if (words[0] == "ad") return runAdVerb(words, frame);
    static bool tapped = false;
    static int cutsBefore = 0;  // the controller's cut count when the tap went down
    if (frame == 0) tapped = false;
    if (!controllerPresent()) {
        step.status = VerbStep::Failed;
        step.message = "cut: there is no game to cut in";
        return step;
    }
    float d = 0;
    if (words[1] == "perfect")
        d = perfectStreak().perfectCriteria * 0.98f;
    else
        cutDistance(words[1], d, step.message);
    if (tapped) {
        input.pointerUp = true;
        input.pointerHeld = false;
        // The tap's frame may have been the one he stepped off in: then nothing was cut.
        if (lastCut().cutCount == cutsBefore) {
            step.status = VerbStep::Failed;
            step.message = "cut: the hero walked off the beam in the tap's frame; nothing was cut";
            return step;
        }
        step.status = VerbStep::Done;
        return step;
    }
    if (runPhase().isFalling || runPhase().built) {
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
    const bool heldAtHint = firstMoveHint().firstMove && isShown(firstMoveHint().firstMoveText);
    if (tapWouldCut() && (heldAtHint || drillToBeamEndAfterStep(eng::Time::deltaTime()) <= d)) {
        cutsBefore = lastCut().cutCount;
        input.pointerDown = true;
        input.pointerHeld = true;
        input.pointer = {float(eng::Screen::width) / 2, float(eng::Screen::height) / 2};
        tapped = true;
    }
    return step;
}

std::string gameVerbHelp() {
    return "  cut D           wait until the hero stands at his height and his drill is at most D world\n"
           "                  units (0 to 100) from the beam end he walks to, then tap (exit 3 if he\n"
           "                  falls first, if he walked off in the tap's frame and nothing was cut,\n"
           "                  or after 10000 frames); held at the first-move hint, he is tapped\n"
           "                  there at once\n"
           "  cut perfect     the same with D just inside the perfect-cut distance (at the hint, the\n"
           "                  hint's own perfect cut)\n"
           "  ad watch        wait for the rewarded ad that a press started, watch it to the end\n"
           "                  (the reward is paid); exit 3 if no ad shows within 60 frames\n"
           "  ad skip         the same, but close the ad as soon as it shows (nothing is paid)\n";
}

}  // namespace content
