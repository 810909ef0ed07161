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
}

}  // namespace content
