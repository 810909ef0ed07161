#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class Camera;
struct DrawList;

// Something drawn in world space. The scene keeps every renderer in a spatial grid so
// that a frame only looks at what is near the camera.
class Renderer : public Component {
public:
    static constexpr Type kType{&Component::kType};
    using Tagged = Renderer;
    int sortingOrder = 0;
    // Filed by height alone: for the many renderers of one tall column (the tower's rows),
    // so that moving one sideways costs nothing; a query looks at its whole height band.
    bool filedByHeight = false;

    Renderer() = default;
    // A copy (a clone) is filed on its own: the grid's bookkeeping is not copied.
    Renderer(const Renderer& o)
        : Component(o), sortingOrder(o.sortingOrder), filedByHeight(o.filedByHeight) {}
    Renderer& operator=(const Renderer& o) {
        Component::operator=(o);
        sortingOrder = o.sortingOrder;
        filedByHeight = o.filedByHeight;
        return *this;
    }

    virtual Bounds worldBounds() const = 0;
    // Appends this renderer's quads (screen pixels) to the list.
    virtual void emit(DrawList& out, const Camera& cam) const = 0;
    // Whether its world bounds overlap the main camera's view.
    bool isVisible() const;
    void onEnable() override;

private:
    friend class Scene;
    friend class SpatialGrid;
    int cells_[4] = {0, 0, -1, -1};  // x0, y0, x1, y1 of the grid cells it is filed in
    bool filed_ = false;
    bool oversize_ = false;
    bool banded_ = false;  // filed in the height bands
    uint32_t stamp_ = 0;
    size_t allIndex_ = 0;
};

}  // namespace eng
