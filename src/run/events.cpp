#include "run/events.h"

#include "economy/items_and_quests.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "run/fall_and_game_over.h"

std::vector<int>& Events::carriedRewards() {
    static std::vector<int> rewards;
    return rewards;
}

void Events::ReplayLevel() {
    eng::Scene* s = eng::Scene::current();
    if (!s) return;
    carriedRewards() = fallAndGameOver().rewardsList;
    s->requestReload();
}

void Events::start() {
    std::vector<int> rewards;
    rewards.swap(carriedRewards());
    // A scene's first load is a new game (or a new engine): nothing is carried into it.
    eng::Scene* s = gameObject()->scene();
    if (!s || s->loadCount() <= 1) return;
    for (int ind : rewards) itemsAndQuests().openRewardPanel(ind);
}
