// Drawing a building from its floor records: one facade slice per floor, a roof, a height
// label and the lot's top marker.
#include "city/building_assembly.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "run/height_text.h"
#include "run/player_manager.h"

namespace city {

eng::Rect facadeCrop(int textureWidth, float size, float pos, float y, float height) {
    const float half = float(textureWidth / 2);
    const float x = half + (pos / 2.82f) * float(textureWidth) * 0.5f + (size / -18.7f) * half;
    return {x, y, size / 18.7f * float(textureWidth), height};
}

float floorSliceHeight(int textureWidth) { return float(double(textureWidth) / 7.2); }

float floorSliceY(int textureWidth, int textureHeight, float textureEnd, int floorIndex) {
    const float h = floorSliceHeight(textureWidth);
    const float band = float(textureHeight) - textureEnd - h;
    if (!(band > 0)) return 0;  // a texture too short to wrap: every floor uses the bottom slice
    return std::fmod(h * float(floorIndex), band);
}

int drawBuildingStyle(int styleCount, int countNumber) {
    int s = 0;
    do {
        s = eng::Random::range(0, styleCount);
    } while ((s == 1 && countNumber > 30) || (s == 2 && countNumber <= 29));
    return s;
}

}  // namespace city

namespace {

// Floor values from a file are drawn within what a beam can be; the record keeps them.
bool sane(BuildingFloor& f) {
    BuildingFloor in = f;
    if (!std::isfinite(f.size)) f.size = 0;
    if (!std::isfinite(f.pos)) f.pos = 0;
    f.size = std::clamp(f.size, 0.f, 18.7f);
    f.pos = std::clamp(f.pos, -5.6f, 5.6f);
    return f == in;
}

bool inRange(int i, size_t n) { return i >= 0 && size_t(i) < n; }

}  // namespace

void PlayerManager::BuildABuilding(const BuildingPtr& building, bool removing, int pos) {
    eng::Scene* scene = gameObject()->scene();
    const int styles = int(textures.size());
    const bool lotBuilding = building != nullptr;
    const int lot = lotBuilding ? building->pos : -1;
    std::shared_ptr<FloorList> list = lotBuilding ? building->blocks : floors;
    if (!blockTemplate || styles == 0) {
        eng::logLine("City: no facade styles or floor template; the building is not drawn");
        return;
    }
    if (lotBuilding && (!inRange(lot, kCityLots) || !inRange(building->style, textures.size()))) {
        eng::logLine("City: a building with lot " + std::to_string(lot) + " and style " +
                     std::to_string(building->style) + " cannot be drawn");
        return;
    }
    if (!list || list->items.empty()) {
        eng::logLine("City: a building without floors is not drawn");
        return;
    }
    // The sorting base of the lot a replacement rises on.
    const bool ordered = removing && inRange(pos, orderNumbers.size());
    const int count = int(list->items.size());

    // 1. The root, at the world origin under the city root.
    eng::GameObject* root =
        scene->create(lotBuilding ? "building" + std::to_string(lot) : "runBuilding", cityRoot);
    root->transform().setPosition({0, 0, 0});

    float a = 0, b = 0;
    if (lotBuilding) {
        // 2. A lot building: placed ones start below ground by their height and rise.
        style = building->style;
        buildingsObjects[size_t(lot)] = root;
        if (removing || placed) {
            b = -(floorHeight * float(count));
            buildingPart = floorHeight * float(count);
        } else {
            b = 0;
            buildingPart = 0;
        }
        a = city::lotOffset(lot);
    } else {
        // 3. The run's building takes the construction's place.
        setShown(startMetalPart, false);
        for (eng::GameObject* row : constsructionBlocks) {
            if (!row) continue;
            eng::Vec3 p = row->transform().position();
            row->transform().setPosition({p.x - 1000, p.y, p.z});
        }
        style = city::drawBuildingStyle(styles, countNumber);
        if (currentBuilding) scene->destroy(currentBuilding);
        currentBuilding = root;
    }

    // 4.
    buildingStyle = style;
    const size_t s = size_t(style);
    const float base = b + city::kBuildingBaseY;
    const float scale = s < blockScales.size() ? blockScales[s] : 1.f;

    // 5. One facade slice per floor.
    const eng::TexturePtr& facade = textures[s];
    const int W = facade ? facade->width : 0, H = facade ? facade->height : 0;
    const float sliceH = city::floorSliceHeight(W);
    const float end = s < textureEnds.size() ? textureEnds[s] : 0.f;
    const int floorOrder = ordered ? orderNumbers[size_t(pos)] - 1 : -2;
    bool clamped = false;
    BuildingFloor topFloor{};
    for (int i = 0; i < count; ++i) {
        BuildingFloor f = list->items[size_t(i)];
        clamped |= !sane(f);
        topFloor = f;
        eng::GameObject* piece = scene->instantiate(*blockTemplate, root);
        if (auto* sr = piece->getComponent<eng::SpriteRenderer>()) {
            eng::Rect r = city::facadeCrop(W, f.size, f.pos, city::floorSliceY(W, H, end, i), sliceH);
            sr->setSprite(eng::Sprite::create(facade, r));
            sr->sortingOrder = floorOrder;
        }
        piece->transform().setPosition({f.pos + a, base + floorHeight * float(i), 0});
        eng::Vec3 ls = piece->transform().localScale();
        piece->transform().setLocalScale({scale, scale, ls.z});
    }
    if (clamped)
        eng::logLine("City: the building " +
                     (lotBuilding ? "on lot " + std::to_string(lot) : std::string("of the run")) +
                     " has floors outside a beam's range; they are drawn within it");

    // 6. The roof, cut like the top floor.
    const float depth = metalPart ? metalPart->transform().position().z : 0.f;
    eng::Vec3 roofPos{topFloor.pos + a,
                      base + floorHeight * float(count) + (s < roofHeights.size() ? roofHeights[s] : 0.f),
                      depth};
    eng::SpriteRenderer* roofSprite = nullptr;
    if (!roofTemplates.empty()) {
        eng::GameObject* tmpl = roofTemplates[size_t(eng::Random::range(0, int(roofTemplates.size())))];
        eng::GameObject* roof = tmpl ? scene->instantiate(*tmpl, root) : nullptr;
        if (roof) {
            roofSprite = roof->getComponent<eng::SpriteRenderer>();
            if (roofSprite) {
                roofSprite->sortingOrder = ordered ? orderNumbers[size_t(pos)] : -1;
                const eng::TexturePtr& rt = s < roofTextures.size() ? roofTextures[s] : nullptr;
                if (rt)
                    roofSprite->setSprite(eng::Sprite::create(
                        rt, city::facadeCrop(rt->width, topFloor.size, topFloor.pos, 0, float(rt->height))));
            }
            roof->transform().setPosition(roofPos);
            eng::Vec3 ls = roof->transform().localScale();
            roof->transform().setLocalScale({scale, scale, ls.z});
        }
    }

    // 7. The height label beside the roof.
    const int L = lotBuilding ? lot + 1 : 0;
    eng::GameObject* holder = inRange(L, measureCanvases.size()) ? measureCanvases[size_t(L)] : nullptr;
    if (holder) {
        if (!lotBuilding) {
            holder->transform().setLocalScale({1, 1, 1});
            if (count >= 31) {
                float k = float(count) / 30.f;
                holder->transform().setLocalScale({k, k, k});
            }
        }
        float E = 1, D = 1;
        if (roofSprite && roofSprite->sprite()) {
            eng::Bounds bb = roofSprite->worldBounds();
            D = bb.height() / 2.7f;
            const float F = bb.width();
            const float G = holder->transform().localScale().x;
            E = 0.6f + F * 0.5f + G * 2.85f - 2.85f;
        }
        setShown(holder, true);
        if (L != 0) {
            holder->setParent(root, true);
            holder->transform().setPosition({roofPos.x + E, roofPos.y - D, roofPos.z});
        } else {
            holder->transform().setPosition({roofPos.x + E + 2.35f, roofPos.y - D, roofPos.z});
        }
    }
    if (inRange(L, measureTexts.size()) && measureTexts[size_t(L)])
        measureTexts[size_t(L)]->setText(measureText(ft, lotBuilding ? count : countNumber));

    if (lotBuilding) {
        // 8. The lot's top rides on this building.
        if (eng::GameObject* t = tops[size_t(lot)]) {
            t->transform().setPosition(roofPos);
            t->setParent(root, true);
        }
    }
    // 9.
    moveTopMarker(true);
    if (lotBuilding) {
        // 10. Pieces, label and top move with the root from here on.
        eng::Vec3 lp = root->transform().localPosition();
        root->transform().setLocalPosition({0, 0, lp.z});
    }
}

float PlayerManager::countBuildingHeight(int pos) {
    if (!inRange(pos, kCityLots) || !buildings[size_t(pos)] || !buildings[size_t(pos)]->blocks) return 0;
    return floorHeight * float(buildings[size_t(pos)]->blocks->size());
}

void PlayerManager::moveTopMarker(bool park) {
    if (!top) return;
    if (park) {
        eng::Vec3 p = top->transform().position();
        top->transform().setPosition({city::kTopParkX, city::kTopParkY, p.z});
    }
    for (eng::GameObject* t : tops) {
        if (!t) continue;
        eng::Vec3 p = t->transform().position();
        if (p.y > top->transform().position().y) top->transform().setPosition(p);
    }
}
