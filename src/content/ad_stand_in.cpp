// Stand-in for the rewarded continue until the ad network is wired: the continue offer's
// button pays its reward at once.
#include "content/scene_builder.h"
#include "platform/bindings.h"
#include "run/player_manager.h"

namespace content {

void registerAdBindings() {
    eng::Bindings::add("ShowRewardedAdSaveTovik", [](std::optional<int>) {
        if (PlayerManager::instance) PlayerManager::instance->saveTovik();
    });
    // Stand-ins of the diamonds and skin ads: the reward is paid at once.
    eng::Bindings::add("ShowRewardedAdCoins", [](std::optional<int>) {
        if (!PlayerManager::instance) return;
        PlayerManager::instance->changeDiamonds(5);
        PlayerManager::instance->closeDiamondsPanel();
    });
    eng::Bindings::add("ShowRewardedAdSkin", [](std::optional<int>) {
        if (PlayerManager::instance) PlayerManager::instance->skinReward();
    });
    // Stand-in of the replace-building ad: the replacement is granted at once, free.
    eng::Bindings::add("ShowRewardedAdReplaceBuilding", [](std::optional<int>) {
        if (PlayerManager::instance) PlayerManager::instance->RemoveBuilding(false);
    });
}

}  // namespace content
