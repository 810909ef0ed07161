// The shop, skins, items, chests, the diamonds panel, quest and reward panels.
#include "content/build_parts.h"
#include "run/player_manager.h"

namespace content {

void buildEconomy(eng::Scene&, const SceneValues&, const GameAssets&, PlayerManager&, eng::GameObject*) {}
nlohmann::json economyState(const PlayerManager&) { return nlohmann::json::object(); }
void registerEconomyBindings() {}

}  // namespace content
