#include "content/scene_builder.h"

#include "content/asset_check.h"
#include "content/build_notice.h"
#include "content/build_parts.h"
#include "platform/wiring_check.h"

namespace content {

void buildScene(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    buildRunWorld(s, v, a);
    eng::GameObject* canvas = buildRunUi(s, v, a);
    buildCity(s, v, a, canvas);
    buildEconomy(s, v, a, canvas);
    buildNotice(s, a);
    eng::checkWiring(s);  // a button or a looked-up object that does not match stops start-up
    checkAssets(s, v,
                a);  // and so does a skin, item or background without its pictures, a sound without its clip
}

}  // namespace content
