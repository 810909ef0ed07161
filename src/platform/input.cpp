/*
 * Answers questions about the pointer and the jump button from one record in the engine's context,
 * so no state is kept here. beginFrame() overwrites the button states and position, and the
 * getters repeat them until its next call. The over-UI flag and the selected object have their own
 * setters and outlast beginFrame().
 */
#include "platform/input.h"

#include <cstring>

#include "platform/engine_context.h"
#include "platform/expect.h"

namespace eng {

namespace {
EngineContext::Controls& pointer() { return engineContext().input; }
}  // namespace

bool Input::getMouseButtonDown() { return pointer().down; }
bool Input::getMouseButton() { return pointer().held; }
bool Input::getMouseButtonUp() { return pointer().up; }
Vec2 Input::mousePosition() { return pointer().position; }
bool Input::getButtonDown(const char* name) {
    // Null is tested first, since strcmp may not be given a null pointer.
    if (!TOVIK_EXPECT(name && std::strcmp(name, "Jump") == 0,
                      std::string("there is no button named ") +
                          (name ? "\"" + std::string(name) + "\"" : "null") +
                          " (the one button is \"Jump\")"))
        return false;
    return pointer().jump;
}
bool Input::isPointerOverUI() { return pointer().overUI; }

GameObject* Input::selectedObject() { return pointer().selected; }
void Input::setSelectedObject(GameObject* o) { pointer().selected = o; }

void Input::beginFrame(const RawInput& raw) {
    EngineContext::Controls& p = pointer();
    p.down = raw.pointerDown;
    p.up = raw.pointerUp;
    p.held = raw.pointerHeld;
    p.position = raw.pointer;
    p.jump = raw.jumpPressed;
}

void Input::setOverUI(bool over) { pointer().overUI = over; }

}  // namespace eng
