#include "content/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/bindings.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "run/cut_prediction.h"
#include "run/player_manager.h"
#include "saved/keys.h"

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
    PlayerManager* pm = PlayerManager::instance;
    float perfect = pm ? pm->perfectCriteria : 0.1f;
    if (mode == Mode::Perfect || (mode == Mode::Floors && pm && pm->countNumber < targetFloors))
        return perfect * 0.75f;
    if (mode == Mode::Floors) return -1;  // let him walk off
    // A person cuts near the end with a spread: now and then perfect, usually a bit early.
    std::normal_distribution<float> spread(perfect * 1.5f, perfect * 1.0f);
    return std::max(perfect * 0.75f, spread(rng_));
}

void AutoPlayer::afterGameOver() {
    PlayerManager* pm = PlayerManager::instance;
    ++runsDone;
    runFloors.push_back(pm->countNumber);
    runStreaks.push_back(bestStreak_);
    bestStreak_ = 0;
    bool sell = sellNext_;
    sellNext_ = !sellNext_;
    if (sell) {
        coinsFromSales += int64_t(pm->countNumber) * 5;
        eng::Bindings::invoke("sellBuilding", std::nullopt);
        phase_ = Phase::Idle;
        wait_ = 10;
        return;
    }
    // Place it: the first free lot of the open district, else replace the lowest lot.
    eng::Bindings::invoke("buyBuilding", std::nullopt);
    int lots = pm->city1 ? kCityLots : 5;
    int free = -1;
    for (int i = 0; i < lots && free < 0; ++i)
        if (!pm->checkForBuilding(i)) free = i;
    if (free >= 0) {
        pm->addBuilding(free, false);
    } else {
        pm->openDialog(int(placements % lots));
        pm->RemoveBuilding(false);  // as the replace-building ad pays out
    }
    ++placements;
    phase_ = Phase::Closing;
    wait_ = 90;  // watch it rise
}

void AutoPlayer::playerModelStep(PlayerManager& pm) {
    const double now = eng::Time::time();
    if (pm.countNumber != lastCount_) {
        lastCount_ = pm.countNumber;
        plannedTap_ = -1;
    }
    if (plannedTap_ < 0) {
        // A person watches the hero walk to the end at full pace, then aims at the moment the
        // drill (where the cut is judged) reaches the middle of the perfect zone: between
        // where he would fall (his end point past the beam's end) and perfectCriteria.
        if (!tapWouldCut(pm)) return;
        const float fallAt = std::fabs(xOfLocal(pm.end) - xOfLocal(pm.drill));
        const float aim = (fallAt + pm.perfectCriteria) / 2;
        const float pace = pm.speed / PlayerManager::kMotionTick;  // world units per second
        if (pace <= 0) return;
        const double ideal = now + std::max(0.0, double(drillToBeamEnd(pm) - aim) / pace);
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
    PlayerManager* pm = PlayerManager::instance;
    if (!pm || tapNext_ || releaseNext_) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    switch (phase_) {
        case Phase::Idle:
            if (pm->gameOverPanelShown() || pm->cityPanelShown()) {
                if (pm->cityPanelShown()) eng::Bindings::invoke("closeCityView", std::nullopt);
                return;
            }
            pm->firstMove = false;
            eng::Bindings::invoke("startGame", std::nullopt);
            phase_ = Phase::Running;
            plannedTap_ = -1;
            want_ = pickDistance();
            lastCount_ = pm->countNumber;
            return;
        case Phase::Running: {
            if (pm->built) {
                phase_ = Phase::Over;
                wait_ = 30;
                return;
            }
            bestStreak_ = std::max(bestStreak_, pm->strike);
            // It never watches the continue ad: "No thanks" at once.
            if (pm->isFalling && isShown(pm->fallPanel))
                eng::Bindings::invoke("declineContinue", std::nullopt);
            if (pm->isFalling || !pm->started) return;
            if (mode == Mode::Player) {
                playerModelStep(*pm);
                return;
            }
            if (pm->countNumber != lastCount_) {
                lastCount_ = pm->countNumber;
                want_ = pickDistance();
            }
            if (want_ < 0 || !tapWouldCut(*pm)) return;
            if (drillToBeamEndAfterStep(*pm, eng::Time::deltaTime()) <= want_) tapNext_ = true;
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
