#include "content/auto_player.h"

#include <algorithm>
#include <cmath>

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

bool AutoPlayer::parseMode(const std::string& text, Mode& mode, int& floors) {
    if (text == "perfect") {
        mode = Mode::Perfect;
        return true;
    }
    if (text == "human") {
        mode = Mode::Human;
        return true;
    }
    if (text.rfind("floors:", 0) == 0) {
        char* end = nullptr;
        long n = std::strtol(text.c_str() + 7, &end, 10);
        if (end && !*end && n >= 0 && n < 1000000 && text.size() > 7) {
            mode = Mode::Floors;
            floors = int(n);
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
        want_ = pickDistance();
        lastCount_ = pm->countNumber;
        return;
    case Phase::Running: {
        if (pm->built) {
            phase_ = Phase::Over;
            wait_ = 30;
            return;
        }
        if (pm->isFalling || !pm->started) return;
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

}  // namespace content
