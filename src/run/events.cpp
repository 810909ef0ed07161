#include "run/events.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "run/player_manager.h"

std::vector<int>& Events::carriedRewards() {
    static std::vector<int> rewards;
    return rewards;
}

void Events::ReplayLevel() {
    eng::Scene* s = eng::Scene::current();
    if (!s) return;
    if (PlayerManager* pm = PlayerManager::instance) carriedRewards() = pm->rewardsList;
    s->requestReload();
}

void Events::start() {
    std::vector<int> rewards;
    rewards.swap(carriedRewards());
    // A scene's first load is a new game (or a new engine): nothing is carried into it.
    eng::Scene* s = gameObject()->scene();
    PlayerManager* pm = PlayerManager::instance;
    if (!s || s->loadCount() <= 1 || !pm) return;
    for (int ind : rewards) pm->openRewardPanel(ind);
}
