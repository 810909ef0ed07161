// The city view's arrows: a held arrow scrolls the camera one step per frame.
#include "city/camera_drag.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"

void cameraDrag::update() {
    if (!eng::Input::getMouseButton() || direction == 0) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const float step = float(direction) * kStep;
    cam->transform().translate(xAxis ? eng::Vec3{step, 0, 0} : eng::Vec3{0, step, 0});
}
