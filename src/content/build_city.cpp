// The city: lots, street, buildings, the city view's panel and dialogs.
#include "content/build_parts.h"
#include "run/player_manager.h"

namespace content {

void buildCity(eng::Scene&, const SceneValues&, const GameAssets&, PlayerManager&, eng::GameObject*) {}
nlohmann::json cityState(const PlayerManager&) { return nlohmann::json::object(); }
void registerCityBindings() {}

}  // namespace content
