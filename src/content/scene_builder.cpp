#include "content/scene_builder.h"

#include "content/asset_check.h"
#include "content/build_notice.h"
#include "content/build_parts.h"
#include "platform/wiring_check.h"
#include "ui/layer_close_check.h"

namespace content {

void buildScene(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    buildRunWorld(s, v, a);
    eng::GameObject* canvas = buildRunUi(s, v, a);
    buildCity(s, v, a, canvas);
    buildEconomy(s, v, a, canvas);
    buildNotice(s, a);
    // A button or a looked-up object that does not match, or a panel without a way out,
    // stops start-up; and so does a skin, item or background without its pictures, or a
    // sound without its clip.
    eng::checkWiring(s, layerCloseProblems(s));
    checkAssets(s, v, a);
}

}  // namespace content
