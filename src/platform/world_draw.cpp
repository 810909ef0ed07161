/*
 * Collects the renderers near the camera's view, keeps the enabled ones that really touch it, and
 * emits them back to front into the draw list.
 */
#include "platform/world_draw.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/scene.h"

namespace eng {

size_t emitWorld(Scene& scene, const Camera& cam, DrawList& out, std::vector<Renderer*>& near,
                 std::vector<Renderer*>& shown) {
    Bounds view = cam.viewBounds();
    near.clear();
    scene.queryRenderers(view, near);
    shown.clear();
    for (Renderer* r : near)
        if (r->isActiveAndEnabled() && r->worldBounds().intersects(view)) shown.push_back(r);
    std::sort(shown.begin(), shown.end(), [](Renderer* a, Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za > zb;  // farther first
        // std::sort does not keep the order of equals, so without this tie-break overlapping
        // objects at the same depth could swap places between frames and flicker.
        return a->gameObject()->serial() < b->gameObject()->serial();
    });
    for (Renderer* r : shown) r->emit(out, cam);
    return shown.size();
}

}  // namespace eng
