// Drawing a building from its floor records: one facade slice per floor (all of them in one
// strip renderer), a roof, a height label and the lot's top marker.
#include "city/building_assembly.h"

#include <algorithm>
#include <cmath>

#include "city/city_buildings.h"
#include "city/lots.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_strip.h"
#include "run/beam_walk.h"
#include "run/height_readout.h"
#include "run/height_text.h"
#include "run/hero.h"
#include "run/run_tower.h"
#include "ui/shown.h"

namespace city {

eng::Rect facadeCrop(int textureWidth, float size, float pos, float y, float height) {
    const float half = float(textureWidth / 2);
    const float left = half + (pos / 2.82f) * float(textureWidth) * 0.5f + (size / -18.7f) * half;
    return {left, y, size / 18.7f * float(textureWidth), height};
}

float floorSliceHeight(int textureWidth) { return float(double(textureWidth) / 7.2); }

namespace {
// std::fmod of x >= 0 by y > 0, without its slow general path: x - n * y for the whole n of
// x / y is exact in double for floats (a quotient below 2^28 keeps every bit), and so is the
// float it rounds to, since the remainder of two floats is one.
float remainderOf(float x, float y) {
    const double q = std::floor(double(x) / double(y));
    if (!(x >= 0) || !(q < 268435456.0)) return std::fmod(x, y);
    double r = double(x) - q * double(y);
    if (r < 0) r += double(y);
    if (r >= double(y)) r -= double(y);
    return float(r);
}
}  // namespace

float floorSliceY(int textureWidth, int textureHeight, float textureEnd, int floorIndex) {
    const float sliceHeight = floorSliceHeight(textureWidth);
    const float band = float(textureHeight) - textureEnd - sliceHeight;
    if (!(band > 0)) return 0;  // a texture too short to wrap: every floor uses the bottom slice
    return remainderOf(sliceHeight * float(floorIndex), band);
}

int drawBuildingStyle(int styleCount, int countNumber) {
    int drawn = 0;
    do {
        drawn = eng::Random::range(0, styleCount);
    } while ((drawn == 1 && countNumber > 30) || (drawn == 2 && countNumber <= 29));
    return drawn;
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

void CityBuildings::BuildABuilding(const BuildingPtr& building, bool removing, int pos) {
    HeightReadout& readout = heightReadout();
    BeamWalk& beam = beamWalk();
    eng::Scene* scene = hero().scene();
    const int styles = int(textures.size());
    const bool lotBuilding = building != nullptr;
    const int lot = lotBuilding ? building->pos : -1;
    std::shared_ptr<FloorList> list = lotBuilding ? building->blocks : runTower().floors;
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

    // The root, at the world origin under the city root; pieces, roof and label hang on it.
    eng::GameObject* root =
        scene->create(lotBuilding ? "building" + std::to_string(lot) : "runBuilding", cityRoot);
    root->transform().setPosition({0, 0, 0});

    // How far right of the run's coordinates the building stands, and how far below its place
    // it starts.
    float lotX = 0, drop = 0;
    if (lotBuilding) {
        // A lot building: one placed now starts below ground by its height and rises.
        style = building->style;
        buildingsObjects[size_t(lot)] = root;
        if (removing || lots().placed) {
            drop = -(runTower().floorHeight * float(count));
            lots().buildingPart = runTower().floorHeight * float(count);
        } else {
            drop = 0;
            lots().buildingPart = 0;
        }
        lotX = city::lotOffset(lot);
    } else {
        // The run's building takes the construction's place, in a style drawn for its height.
        setShown(beam.startMetalPart, false);
        for (eng::GameObject* row : beam.constsructionBlocks) {
            if (!row) continue;
            eng::Vec3 p = row->transform().position();
            row->transform().setPosition({p.x - 1000, p.y, p.z});
        }
        style = city::drawBuildingStyle(styles, runTower().countNumber);
        if (currentBuilding) scene->destroy(currentBuilding);
        currentBuilding = root;
    }

    buildingStyle = style;
    const size_t styleIndex = size_t(style);
    const float base = drop + city::kBuildingBaseY;
    const float scale = styleIndex < blockScales.size() ? blockScales[styleIndex] : 1.f;

    // One facade slice per floor, as wide and as far across as the beam was at that floor:
    // a strip of them on one object under the root, each drawn as the floor template draws
    // its sprite, from the ground floor up.
    const eng::TexturePtr& facade = textures[styleIndex];
    const int facadeWidth = facade ? facade->width : 0, facadeHeight = facade ? facade->height : 0;
    const float sliceHeight = city::floorSliceHeight(facadeWidth);
    const float textureEnd = styleIndex < textureEnds.size() ? textureEnds[styleIndex] : 0.f;
    const int floorOrder = ordered ? orderNumbers[size_t(pos)] - 1 : -2;
    eng::GameObject* floorsObject = scene->create("floors", root);
    auto* strip = floorsObject->addComponent<eng::SpriteStrip>();
    const auto* look = blockTemplate->getComponent<eng::SpriteRenderer>();
    if (look) {
        strip->color = look->color;
        strip->setTexture(facade);
    }
    strip->sortingOrder = floorOrder;
    strip->reserve(size_t(count));
    const eng::Affine toStrip = floorsObject->transform().localToWorld().inverse();
    bool clamped = false;
    BuildingFloor topFloor{};
    for (int i = 0; i < count; ++i) {
        BuildingFloor floor = list->items[size_t(i)];
        clamped |= !sane(floor);
        topFloor = floor;
        const float sliceY = city::floorSliceY(facadeWidth, facadeHeight, textureEnd, i);
        strip->add(city::facadeCrop(facadeWidth, floor.size, floor.pos, sliceY, sliceHeight),
                   toStrip.apply({floor.pos + lotX, base + runTower().floorHeight * float(i), 0}),
                   {scale, scale});
    }
    if (clamped)
        eng::logLine("City: the building " +
                     (lotBuilding ? "on lot " + std::to_string(lot) : std::string("of the run")) +
                     " has floors outside a beam's range; they are drawn within it");

    // The roof, cut like the top floor, at the beam's depth.
    const float depth = beam.metalPart ? beam.metalPart->transform().position().z : 0.f;
    const float roofHeight = styleIndex < roofHeights.size() ? roofHeights[styleIndex] : 0.f;
    eng::Vec3 roofPos{topFloor.pos + lotX, base + runTower().floorHeight * float(count) + roofHeight, depth};
    eng::SpriteRenderer* roofSprite = nullptr;
    if (!roofTemplates.empty()) {
        eng::GameObject* roofTemplate =
            roofTemplates[size_t(eng::Random::range(0, int(roofTemplates.size())))];
        eng::GameObject* roof = roofTemplate ? scene->instantiate(*roofTemplate, root) : nullptr;
        if (roof) {
            roofSprite = roof->getComponent<eng::SpriteRenderer>();
            if (roofSprite) {
                roofSprite->sortingOrder = ordered ? orderNumbers[size_t(pos)] : -1;
                const eng::TexturePtr& roofTexture =
                    styleIndex < roofTextures.size() ? roofTextures[styleIndex] : nullptr;
                if (roofTexture)
                    roofSprite->setSprite(eng::Sprite::create(
                        roofTexture, city::facadeCrop(roofTexture->width, topFloor.size, topFloor.pos, 0,
                                                      float(roofTexture->height))));
            }
            roof->transform().setPosition(roofPos);
            const eng::Vec3 roofScale = roof->transform().localScale();
            roof->transform().setLocalScale({scale, scale, roofScale.z});
        }
    }

    // The height label beside the roof: label 0 for the run's building, lot + 1 for a lot's.
    // The run's label grows with a tower of more than 30 floors.
    const int labelIndex = lotBuilding ? lot + 1 : 0;
    eng::GameObject* holder =
        inRange(labelIndex, measureCanvases.size()) ? measureCanvases[size_t(labelIndex)] : nullptr;
    if (holder) {
        if (!lotBuilding) {
            holder->transform().setLocalScale({1, 1, 1});
            if (count >= 31) {
                const float labelScale = float(count) / 30.f;
                holder->transform().setLocalScale({labelScale, labelScale, labelScale});
            }
        }
        // Right of the roof's centre by half its width and a margin (more for a larger label),
        // down by a share of its height.
        float labelRight = 1, labelDown = 1;
        if (roofSprite && roofSprite->sprite()) {
            const eng::Bounds roofBounds = roofSprite->worldBounds();
            labelDown = roofBounds.height() / 2.7f;
            const float roofWidth = roofBounds.width();
            const float holderScale = holder->transform().localScale().x;
            labelRight = 0.6f + roofWidth * 0.5f + holderScale * 2.85f - 2.85f;
        }
        setShown(holder, true);
        if (labelIndex != 0) {
            holder->setParent(root, true);
            holder->transform().setPosition({roofPos.x + labelRight, roofPos.y - labelDown, roofPos.z});
        } else {
            holder->transform().setPosition(
                {roofPos.x + labelRight + 2.35f, roofPos.y - labelDown, roofPos.z});
        }
    }
    if (inRange(labelIndex, readout.measureTexts.size()) && readout.measureTexts[size_t(labelIndex)])
        readout.measureTexts[size_t(labelIndex)]->setText(
            measureText(readout.ft, lotBuilding ? count : runTower().countNumber));

    if (lotBuilding) {
        // The lot's top rides on this building.
        if (eng::GameObject* lotTop = tops[size_t(lot)]) {
            lotTop->transform().setPosition(roofPos);
            lotTop->setParent(root, true);
        }
    }
    // The highest-top marker follows the highest lot roof.
    moveTopMarker(true);
    if (lotBuilding) {
        // Pieces, label and top move with the root from here on.
        const eng::Vec3 rootLocal = root->transform().localPosition();
        root->transform().setLocalPosition({0, 0, rootLocal.z});
    }
}

float CityBuildings::countBuildingHeight(int pos) {
    if (!inRange(pos, kCityLots) || !buildings[size_t(pos)] || !buildings[size_t(pos)]->blocks) return 0;
    return runTower().floorHeight * float(buildings[size_t(pos)]->blocks->size());
}

void CityBuildings::moveTopMarker(bool park) {
    if (!top) return;
    if (park) {
        eng::Vec3 p = top->transform().position();
        top->transform().setPosition({city::kTopParkX, city::kTopParkY, p.z});
    }
    // Strictly higher only: among equal heights the lowest lot wins.
    for (eng::GameObject* lotTop : tops) {
        if (!lotTop) continue;
        const eng::Vec3 p = lotTop->transform().position();
        if (p.y > top->transform().position().y) top->transform().setPosition(p);
    }
}
