#pragma once
#include "platform/math.h"

namespace eng {

class GameObject;

// What the backend saw this frame (raw), before the engine dispatches pointer events.
struct RawInput {
    bool pointerDown = false;  // the pointer went down during this frame
    bool pointerUp = false;    // ... went up during this frame
    bool pointerHeld = false;  // it is down at the end of the frame
    Vec2 pointer;              // screen pixels, top-left origin
    bool jumpPressed = false;  // Space or Enter went down this frame
    bool quit = false;
    bool focusLost = false, focusGained = false, minimized = false, restored = false;
};

// The primary pointer and the "Jump" button as game code sees them (kept in the engine's
// context).
class Input {
public:
    static bool getMouseButtonDown();
    static bool getMouseButton();
    static bool getMouseButtonUp();
    static Vec2 mousePosition();
    static bool getButtonDown(const char* name);  // only "Jump"; another name is a misuse (expect.h)
    // The pointer is over a UI element that takes pointer input.
    static bool isPointerOverUI();
    // The UI object pressed last (like a selected button), or null.
    static GameObject* selectedObject();
    static void setSelectedObject(GameObject* o);

    // Engine side.
    static void beginFrame(const RawInput& raw);
    static void setOverUI(bool over);
};

}  // namespace eng
