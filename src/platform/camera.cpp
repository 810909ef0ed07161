/*
 * Converts points between world, viewport and screen pixels, all through viewBounds(), so a shake
 * shifts drawing and pointer hits alike.
 */
#include "platform/camera.h"

#include "platform/engine_context.h"
#include "platform/game_object.h"

namespace eng {

int Screen::width = 1080;
int Screen::height = 1920;

Camera* Camera::main() { return engineContext().camera.main; }
void Camera::awake() {
    Camera*& main = engineContext().camera.main;
    if (!main) main = this;
}
// Only the registered camera empties the slot; main() is then null until another camera wakes.
void Camera::onDestroy() {
    Camera*& main = engineContext().camera.main;
    if (main == this) main = nullptr;
}

float Camera::aspect() const {
    return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.f;
}

// With orthographicSize 5 on a 1080 by 1920 screen, the view is 10 units high and 5.625 wide.
Bounds Camera::viewBounds() const {
    Vec3 p = transform().position();
    p.x += shake.x;
    p.y += shake.y;
    float hh = orthographicSize, hw = orthographicSize * aspect();
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// Flips y: on a 1920-pixel-high screen, pixel y 480 becomes viewport y 0.75.
Vec3 Camera::screenToWorld(Vec2 px) const {
    return viewportToWorld({px.x / float(Screen::width), 1.f - px.y / float(Screen::height)});
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 vp = worldToViewport(world);
    return {vp.x * float(Screen::width), (1.f - vp.y) * float(Screen::height)};
}

// z is the unscaled distance from the camera's z; viewportToWorld() does not restore it.
Vec3 Camera::worldToViewport(Vec3 world) const {
    Bounds v = viewBounds();
    return {(world.x - v.minX) / v.width(), (world.y - v.minY) / v.height(),
            world.z - transform().position().z};
}

Vec3 Camera::viewportToWorld(Vec2 vp) const {
    Bounds v = viewBounds();
    return {v.minX + vp.x * v.width(), v.minY + vp.y * v.height(), 0};
}

}  // namespace eng
