#include "content/scene_builder.h"

#include "content/build_notice.h"
#include "content/build_parts.h"
#include "platform/wiring_check.h"
#include "run/player_manager.h"
#include "ui/layer_close_check.h"

namespace content {

void buildScene(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    PlayerManager* pm = nullptr;
    buildRunWorld(s, v, a, pm);
    eng::GameObject* canvas = buildRunUi(s, v, a, *pm);
    buildCity(s, v, a, *pm, canvas);
    buildEconomy(s, v, a, *pm, canvas);
    buildNotice(s, a);
    // A button or a looked-up object that does not match, or a panel without a way out,
    // stops start-up.
    eng::checkWiring(s, layerCloseProblems(s));
}

}  // namespace content
