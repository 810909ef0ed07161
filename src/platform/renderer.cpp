/*
 * Tests a renderer against the main camera's view and queues its object for filing in the scene's
 * grid when it is enabled.
 */
#include "platform/renderer.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace eng {

bool Renderer::isVisible() const {
    Camera* cam = Camera::main();
    if (!cam || !isActiveAndEnabled()) return false;
    return worldBounds().intersects(cam->viewBounds());
}

void Renderer::onEnable() {
    if (gameObject()) gameObject()->scene()->markRendererDirty(gameObject());
}

}  // namespace eng
