#include "platform/input.h"

#include <cstring>

#include "platform/game_object.h"

namespace eng {

bool Input::down_ = false, Input::up_ = false, Input::held_ = false, Input::jump_ = false,
     Input::overUI_ = false;
Vec2 Input::pos_{};

namespace {
GameObject* g_selected = nullptr;
}

bool Input::getButtonDown(const char* name) { return std::strcmp(name, "Jump") == 0 && jump_; }

GameObject* Input::selectedObject() { return g_selected; }
void Input::setSelectedObject(GameObject* o) { g_selected = o; }

void Input::beginFrame(const RawInput& raw) {
    down_ = raw.pointerDown;
    up_ = raw.pointerUp;
    held_ = raw.pointerHeld;
    pos_ = raw.pointer;
    jump_ = raw.jumpPressed;
}

void Input::reset() {
    down_ = up_ = held_ = jump_ = overUI_ = false;
    g_selected = nullptr;
}

}  // namespace eng
