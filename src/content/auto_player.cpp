#include "content/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "city/city_view.h"
#include "city/lots.h"
#include "city/second_district.h"
#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/cut_prediction.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace content {

AutoPlayer* AutoPlayer::instance = nullptr;

namespace {
// The x offset of a child of the hero: how far it stands ahead of him.
float xOfLocal(const eng::GameObject* o) { return o ? o->transform().localPosition().x : 0.f; }
}  // namespace

bool AutoPlayer::parseMode(const std::string& text, Mode& mode, int& number) {
    if (text == "perfect") {
        mode = Mode::Perfect;
        return true;
    }
    if (text == "human") {
        mode = Mode::Human;
        return true;
    }
    // "floors:N" and "player:MS" take a whole number after the colon.
    for (auto [prefix, m] :
         {std::pair{std::string("floors:"), Mode::Floors}, std::pair{std::string("player:"), Mode::Player}}) {
        if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) continue;
        char* end = nullptr;
        long n = std::strtol(text.c_str() + prefix.size(), &end, 10);
        if (end && !*end && n >= 0 && n < 1000000) {
            mode = m;
            number = int(n);
            return true;
        }
    }
    return false;
}

void AutoPlayer::start() {
    instance = this;
    rng_.seed(seed);
    gameObject()->setDontDestroyOnLoad(true);
}

void AutoPlayer::onDestroy() {
    if (instance == this) instance = nullptr;
}

float AutoPlayer::pickDistance() {
    float perfect = controllerPresent() ? perfectStreak().perfectCriteria : 0.1f;
    if (mode == Mode::Perfect ||
        (mode == Mode::Floors && controllerPresent() && runTower().countNumber < targetFloors))
        return perfect * 0.75f;
    if (mode == Mode::Floors) return -1;  // let him walk off
    // A person cuts near the end with a spread: now and then perfect, usually a bit early.
    std::normal_distribution<float> spread(perfect * 1.5f, perfect * 1.0f);
    return std::max(perfect * 0.75f, spread(rng_));
}

void AutoPlayer::afterGameOver() {
    Lots& placing = lots();
    ++runsDone;
    runFloors.push_back(runTower().countNumber);
    runStreaks.push_back(bestStreak_);
    bestStreak_ = 0;
    bool sell = sellNext_;
    sellNext_ = !sellNext_;
    if (sell) {
        coinsFromSales += int64_t(runTower().countNumber) * 5;
        eng::Bindings::invoke("sellBuilding", std::nullopt);
        phase_ = Phase::Idle;
        wait_ = 10;
        return;
    }
    // Place it: the first free lot of the open district, else replace the lowest lot.
    eng::Bindings::invoke("buyBuilding", std::nullopt);
    int open = secondDistrict().city1 ? kCityLots : 5;
    int free = -1;
    for (int i = 0; i < open && free < 0; ++i)
        if (!placing.checkForBuilding(i)) free = i;
    if (free >= 0) {
        placing.addBuilding(free, false);
    } else {
        placing.openDialog(int(placements % open));
        placing.RemoveBuilding(false);  // as the replace-building ad pays out
    }
    ++placements;
    phase_ = Phase::Closing;
    wait_ = 90;  // watch it rise
}

void AutoPlayer::playerModelStep() {
    const double now = eng::Time::time();
    if (runTower().countNumber != lastCount_) {
        lastCount_ = runTower().countNumber;
        plannedTap_ = -1;
    }
    if (plannedTap_ < 0) {
        // A person watches the hero walk to the end at full pace, then aims at the moment the
        // drill (where the cut is judged) reaches the middle of the perfect zone: between
        // where he would fall (his end point past the beam's end) and perfectCriteria.
        if (!tapWouldCut()) return;
        const float fallAt = std::fabs(xOfLocal(beamWalk().end) - xOfLocal(beamWalk().drill));
        const float aim = (fallAt + perfectStreak().perfectCriteria) / 2;
        const float pace = beamWalk().speed / BeamWalk::kMotionTick;  // world units per second
        if (pace <= 0) return;
        const double ideal = now + std::max(0.0, double(drillToBeamEnd() - aim) / pace);
        std::normal_distribution<double> noise(0.0, double(noiseMs) / 1000.0);
        plannedTap_ = std::max(ideal + noise(rng_), lastTap_ + kReactionSeconds);
    }
    // The tap lands in the frame nearest to the planned moment (a person learns the game's
    // lag, so the frames do not bias the aim).
    const double nextFrame = now + eng::Time::deltaTime();
    if (nextFrame >= plannedTap_ - eng::Time::deltaTime() / 2) {
        tapNext_ = true;
        lastTap_ = nextFrame;
        plannedTap_ = 1e18;  // one tap per cut; the next count plans again
    }
}

eng::RawInput AutoPlayer::nextInput() {
    eng::RawInput in;
    in.pointer = {float(eng::Screen::width) / 2, float(eng::Screen::height) / 2};
    if (releaseNext_) {
        releaseNext_ = false;
        in.pointerUp = true;
        return in;
    }
    if (tapNext_) {
        tapNext_ = false;
        releaseNext_ = true;
        in.pointerDown = in.pointerHeld = true;
    }
    return in;
}

void AutoPlayer::update() {
    if (!controllerPresent() || tapNext_ || releaseNext_) return;
    RunPhase& run = runPhase();
    if (wait_ > 0) {
        --wait_;
        return;
    }
    switch (phase_) {
        case Phase::Idle:
            if (fallAndGameOver().gameOverPanelShown() || cityView().cityPanelShown()) {
                if (cityView().cityPanelShown()) eng::Bindings::invoke("closeCityView", std::nullopt);
                return;
            }
            firstMoveHint().firstMove = false;
            eng::Bindings::invoke("startGame", std::nullopt);
            phase_ = Phase::Running;
            plannedTap_ = -1;
            want_ = pickDistance();
            lastCount_ = runTower().countNumber;
            return;
        case Phase::Running: {
            if (run.built) {
                phase_ = Phase::Over;
                wait_ = 30;
                return;
            }
            bestStreak_ = std::max(bestStreak_, perfectStreak().strike);
            // It never watches the continue ad: "No thanks" at once.
            if (run.isFalling && isShown(fallAndGameOver().fallPanel))
                eng::Bindings::invoke("declineContinue", std::nullopt);
            if (run.isFalling || !run.started) return;
            if (mode == Mode::Player) {
                playerModelStep();
                return;
            }
            if (runTower().countNumber != lastCount_) {
                lastCount_ = runTower().countNumber;
                want_ = pickDistance();
            }
            if (want_ < 0 || !tapWouldCut()) return;
            if (drillToBeamEndAfterStep(eng::Time::deltaTime()) <= want_) tapNext_ = true;
            return;
        }
        case Phase::Over:
            afterGameOver();
            return;
        case Phase::Closing:
            eng::Bindings::invoke("closeCityView", std::nullopt);
            phase_ = Phase::Idle;
            wait_ = 10;
            return;
        default:
            phase_ = Phase::Idle;
            return;
    }
}

std::string autoplayReport() {
    const AutoPlayer* ap = AutoPlayer::instance;
    if (!ap) return "";
    std::string out;
    const size_t runs = ap->runFloors.size();
    int withStreak = 0;
    for (size_t i = 0; i < runs; ++i) {
        const int streak = i < ap->runStreaks.size() ? ap->runStreaks[i] : 0;
        if (streak >= 3) ++withStreak;
        out += "run " + std::to_string(i + 1) + ": floors=" + std::to_string(ap->runFloors[i]) +
               " best_streak=" + std::to_string(streak) + "\n";
    }
    std::vector<int> sorted = ap->runFloors;
    std::sort(sorted.begin(), sorted.end());
    double median = 0;
    if (!sorted.empty())
        median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                   : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
    char line[160];
    std::snprintf(line, sizeof line, "summary: runs=%zu median_floors=%g p_streak3=%.2f\n", runs, median,
                  runs ? double(withStreak) / double(runs) : 0.0);
    return out + line;
}

}  // namespace content
