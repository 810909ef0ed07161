#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace eng {

// Screen size in pixels, set by the backend. A global, not engine state: the backend opens
// its window (and sets the size) before an engine exists, and the window outlives it.
struct Screen {
    static int width;
    static int height;
};

// Orthographic camera; orthographicSize is half the view height in world units.
class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5.f;
    Color backgroundColor{0.5f, 0.7f, 0.9f, 1};
    // A shake: world units the view is drawn off the camera's position. The position itself
    // (what the game moves and reads) stays where it is.
    Vec2 shake{0, 0};

    // The first camera woken, until it is destroyed (kept in the engine's context).
    static Camera* main();
    void awake() override;
    void onDestroy() override;

    float aspect() const;
    Bounds viewBounds() const;
    // Screen pixels (top-left origin, y down) to world, at z 0.
    Vec3 screenToWorld(Vec2 px) const;
    Vec2 worldToScreen(Vec3 world) const;
    // World to viewport: (0,0) bottom-left, (1,1) top-right of the view.
    Vec3 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec2 vp) const;
};

}  // namespace eng
