#include "effects/tower_thumbnail.h"

#include <algorithm>

#include "city/building_assembly.h"
#include "city/city_buildings.h"
#include "platform/game_object.h"
#include "run/beam_walk.h"
#include "run/run_phase.h"
#include "run/run_tower.h"

void TowerThumbnail::update() {
    if (!runTower().floors || bars.empty()) return;
    const auto& floors = runTower().floors->items;
    const int n = int(floors.size());
    // The facade of the building the run became (chosen at game over), once there is one.
    const int style = runPhase().built && cityBuildings().buildingStyle >= 0 &&
                              cityBuildings().buildingStyle < int(cityBuildings().textures.size()) &&
                              cityBuildings().textures[size_t(cityBuildings().buildingStyle)]
                          ? cityBuildings().buildingStyle
                          : -1;
    if (n == drawnFor_ && style == drawnStyle_) return;
    drawnFor_ = n;
    drawnStyle_ = style;
    const eng::TexturePtr facade = style >= 0 ? cityBuildings().textures[size_t(style)] : nullptr;
    const float textureEnd = style >= 0 && style < int(cityBuildings().textureEnds.size())
                                 ? cityBuildings().textureEnds[size_t(style)]
                                 : 0.f;
    const auto* rt = gameObject()->getComponent<eng::RectTransform>();
    if (!rt) return;
    const eng::Vec2 box = rt->sizeDelta;
    shown_ = std::min(n, int(bars.size()));
    // A facade keeps the proportions of its floors (a full-width slice is 7.2 times as wide
    // as it is tall) and its floors touch; the plain bars stand a little apart.
    const float tallest = facade ? box.x / 7.2f : 22.f;
    const float gap = facade ? 0.f : 2.f;
    const float barH = shown_ > 0 ? std::min(tallest, box.y / float(shown_)) : 0;
    const float fullSize =
        (beamWalk().startRightPos - beamWalk().startLeftPos) / 0.3f;  // a full-width floor's size
    for (int i = 0; i < int(bars.size()); ++i) {
        eng::Image* bar = bars[size_t(i)];
        const bool on = i < shown_;
        bar->gameObject()->setActive(on);
        if (!on) continue;
        // Even steps through a tall tower, always ending at its top floor.
        const int f = shown_ < 2 ? 0 : int(float(i) * float(n - 1) / float(shown_ - 1) + 0.5f);
        const auto& floor = floors[size_t(f)];
        const float share = fullSize > 0 ? std::clamp(floor.size / fullSize, 0.02f, 1.f) : 1.f;
        const float centre = fullSize > 0 ? floor.pos / (fullSize * 0.3f) : 0.f;  // -0.5 .. 0.5 of the width
        auto* brt = bar->gameObject()->getComponent<eng::RectTransform>();
        brt->anchorMin = brt->anchorMax = {0.5f, 0};
        brt->pivot = {0.5f, 0};
        brt->sizeDelta = {box.x * share, std::max(2.f, barH - gap)};
        brt->anchoredPosition = {box.x * centre, barH * float(i)};
        if (facade) {
            const float sliceY = city::floorSliceY(facade->width, facade->height, textureEnd, f);
            bar->sprite =
                eng::Sprite::create(facade, city::facadeCrop(facade->width, floor.size, floor.pos, sliceY,
                                                             city::floorSliceHeight(facade->width)));
            bar->color = eng::Color::white();
        } else {
            bar->sprite = nullptr;
            bar->color = (f % 3 == 1) ? hazard : steel;
        }
    }
}
