#pragma once
// The run's effects, added by the run's builders: the world's (sparks, dust, the camera kick,
// the landing of cut-off pieces, the rows' squash and slide, the first-move pointer, the
// hero's motion) and the screen's (the streak flashes). One function a piece, in
// build_effects.cpp.
#include "content/game_assets.h"
#include "content/scene_values.h"
#include "platform/scene.h"

namespace content {

// After the run's world is built (build_run.cpp).
void buildRunEffects(eng::Scene& s, const SceneValues& v, const GameAssets& a);
// After the run's screen is built (build_ui.cpp), on its normal panel.
void buildRunFlashes(eng::GameObject* normal, const GameAssets& a);
// The continue offer's countdown ring and its "No thanks" (on the offer build_ui.cpp made).
void buildOfferCountdown(const GameAssets& a);

}  // namespace content
