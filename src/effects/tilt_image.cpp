/*
 * Lets the base Image append its quads, then turns just those about the pivot, so items already in
 * the list stay as they were.
 */
#include "effects/tilt_image.h"

#include <cmath>

#include "platform/draw_list.h"
#include "platform/game_object.h"

void TiltImage::emitUI(eng::DrawList& out, const eng::Rect& r, float scale) const {
    size_t before = out.items.size();
    eng::Image::emitUI(out, r, scale);
    eng::GameObject* p = pivotObject ? pivotObject : gameObject();
    float deg = p->transform().eulerAngles().z;
    if (deg == 0 || out.items.size() == before) return;
    auto* rt = p->getComponent<eng::RectTransform>();
    eng::Rect pr = rt ? rt->screenRect() : r;
    // pivotPoint.y counts up from the bottom while screen y points down, hence the 1 - y.
    eng::Vec2 c{pr.x + pr.w * pivotPoint.x, pr.y + pr.h * (1 - pivotPoint.y)};
    float a = deg * eng::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    for (size_t i = before; i < out.items.size(); ++i)
        for (eng::Vec2& q : out.items[i].quad) {
            // Counter-clockwise on screen for a positive angle (screen y points down).
            float dx = q.x - c.x, dy = q.y - c.y;
            // At 90 degrees a corner 10 to the right of the pivot lands 10 above it.
            q = {c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs};
        }
}
