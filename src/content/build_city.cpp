// The city: its street and lots beside the tower, the sky and backdrop of the city view,
// the lots' tap targets, markers and labels, the building templates, and the city view's
// panel and dialogs.
#include <algorithm>
#include <cmath>
#include <random>

#include "audio/menus.h"
#include "city/building_assembly.h"
#include "city/building_placer.h"
#include "city/camera_drag.h"
#include "city/city_buildings.h"
#include "city/city_sky.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/placing_hint.h"
#include "city/roof_variant.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "content/build_parts.h"
#include "content/build_postcard.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "economy/prices.h"
#include "platform/font.h"
#include "platform/letterbox.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "run/height_readout.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

namespace content {

namespace {

// Sorting orders of the city. Floors and roofs use -2 and -1, and replacements count up
// from the lot's order; the backdrop stays below them. The street and the earth cover the
// buildings, so that a building rises out of the ground and sinks into it; the forest
// covers the district not yet bought, the labels sit over the buildings and the forest
// (lot 4's reaches over it) and under the street; the city-limit sign and the lot markers
// on top.
constexpr int kSkyOrder = -70;  // over the run's sky, clouds and far city
constexpr int kCloudOrder = -60;
constexpr int kFarSkylineOrder = -4;  // over the run's ground, which reaches under lot 1
constexpr int kForestOrder = 6000;
constexpr int kLabelOrder = 7000;
constexpr int kStreetOrder = 8000;
constexpr int kSignOrder = 9000;
constexpr int kLotOrder = 10000;
constexpr float kSeam = 0.04f;  // overlap of tiles, world units

eng::SpritePtr pivoted(const eng::TexturePtr& t, eng::Vec2 pivot) {
    return t ? eng::Sprite::whole(t, pivot) : nullptr;
}

// A tile of the city's street level whose left side is at x (its pivot on that side), drawn
// at `scale`: whole, or, where it starts left of `from`, without the whole texture columns
// that lie left of it. Returns the sprite and moves x to where what is left of it starts, so
// that every texel stays where the whole tile would have put it.
eng::SpritePtr tileFrom(const eng::TexturePtr& t, float pivotY, float scale, float from, float& x) {
    if (!t) return nullptr;
    const int cut = std::clamp(int(std::floor((from - x) * eng::kPixelsPerUnit / scale)), 0, t->width - 1);
    if (cut == 0) return pivoted(t, {0, pivotY});
    x += float(cut) * scale / eng::kPixelsPerUnit;
    return eng::Sprite::create(t, {float(cut), 0, float(t->width - cut), float(t->height)}, {0, pivotY});
}

eng::SpriteRenderer* sprite(eng::Scene& s, const std::string& name, eng::GameObject* parent,
                            eng::SpritePtr sp, eng::Vec3 worldPos, int order, float scale = 1) {
    eng::GameObject* o = s.create(name, parent);
    o->transform().setPosition(worldPos);
    o->transform().setLocalScale({scale, scale, 1});
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    sr->setSprite(std::move(sp));
    sr->sortingOrder = order;
    return sr;
}

// Small deterministic generator for the scenery, so that building the city does not
// disturb the game's random sequence.
struct Scatter {
    std::mt19937 gen;
    explicit Scatter(uint32_t seed) : gen(seed) {}
    float range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); }
};

// --- UI pieces in the look of the run's panels ---------------------------------------------

// A wide button with an icon and a label side by side (a price, "Free").
eng::Button* offerButton(eng::GameObject* parent, const std::string& name, const Place& p,
                         const art::UiArt& ui, int color, const eng::TexturePtr& tex, const std::string& text,
                         const std::string& op, std::optional<int> arg = std::nullopt) {
    auto* b =
        uiButton(parent, name, p, sliced(ui.buttons[size_t(color)], art::UiArt::kButtonBorder), op, arg);
    icon(b->gameObject(), name + "Icon",
         at({0.5f, 0.5f}, {-p.size.x * 0.22f, 6}, {p.size.y * 0.62f, p.size.y * 0.62f}), tex);
    label(b->gameObject(), name + "Label",
          at({0.5f, 0.5f}, {p.size.x * 0.1f, 6}, {p.size.x * 0.5f, p.size.y * 0.7f}), text, 66);
    return b;
}

// A hidden dialog in the shared look with its close button (what it holds draws over them).
// The city's controls go on under it: the city step keeps the arrows hidden while it shows.
Dialog cityDialog(eng::GameObject* canvas, const std::string& name, const art::UiArt& ui, eng::Vec2 size,
                  const std::string& title, const std::string& closeOp) {
    Dialog d = dialog(canvas, name, ui, size, title, {closeOp});
    d.root->getComponent<ModalLayer>()->holdsRun = false;
    closeButton(d.box, name + "Close", ui, closeOp);
    d.finish();
    d.root->setActive(false);
    return d;
}

// --- The world --------------------------------------------------------------------------

// Where the city's world pieces go: under `root`, along the top of the street, between the
// city's left and right ends. Of its street level nothing shows left of `shownFrom`, which the
// run's view never reaches.
struct CitySite {
    eng::Scene& s;
    const CityValues& cv;
    const art::CityArt& art;
    eng::GameObject* root;
    float streetTop, left, rightEnd, shownFrom;
    float lotX(int k) const { return cv.rootPosition.x + city::lotOffset(k); }
};

// The sky and clouds of the city view.
void citySky(const CitySite& c) {
    eng::GameObject* skyObj = c.s.create("citySky", c.root);
    skyObj->transform().setPosition({c.lotX(0), 0, 45});
    auto* skySr = skyObj->addComponent<eng::SpriteRenderer>();
    skySr->setSprite(whole(c.art.sky));
    skySr->sortingOrder = kSkyOrder;
    skySr->setEnabled(false);

    Scatter rng(2024);
    eng::GameObject* clouds = c.s.create("cityClouds", c.root);
    for (int i = 0; i < 44; ++i) {
        const float y = c.streetTop + 12.f + 150.f * std::pow(float(i) / 44.f, 1.6f) + rng.range(-3, 3);
        const float x = rng.range(c.left, c.rightEnd);
        const float k = rng.range(1.6f, 2.8f);
        auto* sr = sprite(c.s, "cityCloud", clouds, whole(c.art.clouds[size_t(i) % c.art.clouds.size()]),
                          {x, y, 40}, kCloudOrder, k);
        sr->color = {1, 1, 1, rng.range(0.75f, 0.95f)};
        if (i % 2) sr->flipX = true;
    }
    clouds->setActive(false);
    auto* sky = skyObj->addComponent<CitySky>();
    sky->clouds = clouds;
    sky->runMeter = screenFit().heightMeter;
}

// Far skyline behind the lots, in the haze of the evening; its opaque bottom also hides the
// run's site fence where the run's ground reaches under the first lots.
void farSkyline(const CitySite& c, const eng::TexturePtr& t) {
    if (!t) return;
    const float k = 1.5f;
    const float w = float(t->width) / 100.f * k - kSeam;
    eng::GameObject* set = c.s.create("citySkyline", c.root);
    for (float x = c.left; x < c.rightEnd; x += w) {
        float from = x;
        eng::SpritePtr tile = tileFrom(t, 0, k, c.shownFrom, from);
        auto* sr = sprite(c.s, "skyline", set, tile, {from, c.streetTop - 0.05f, 30}, kFarSkylineOrder, k);
        sr->color = eng::Color(1.f, 0.86f, 0.93f, 1);
    }
}

// Street and the earth under it; tiles overlap a little so that no seam shows.
void street(const CitySite& c) {
    eng::GameObject* street = c.s.create("street", c.root);
    const eng::TexturePtr& tile = c.art.street;
    const eng::TexturePtr& earth = c.art.earth;
    if (!tile) return;
    const float w = float(tile->width) / 100.f - kSeam, h = float(tile->height) / 100.f;
    for (float x = c.left; x < c.rightEnd; x += w) {
        float from = x;
        eng::SpritePtr piece = tileFrom(tile, 1, 1, c.shownFrom, from);
        sprite(c.s, "streetTile", street, piece, {from, c.streetTop, 20}, kStreetOrder);
        // Earth down past the lowest view of the city.
        if (earth)
            for (int row = 0; row < 12; ++row) {
                float earthFrom = x;
                eng::SpritePtr under = tileFrom(earth, 1, 1, c.shownFrom, earthFrom);
                sprite(c.s, "earthTile", street, under,
                       {earthFrom,
                        c.streetTop - h + kSeam - (float(earth->height) / 100.f - kSeam) * float(row), 21},
                       kStreetOrder);
            }
    }
}

// The city's right end: the sign, and past it the marker that stops the right arrow once it
// comes on screen (an invisible strip, so the camera stops with the sign in view). The
// marker stands far enough right that the sign clears the label of lot 9's widest building.
void cityEnd(const CitySite& c) {
    const eng::TexturePtr& t = c.art.cityLimit;
    const float signScale = 2.f;
    if (t)
        sprite(c.s, "cityLimit", c.root, pivoted(t, {0.5f, 0}),
               {c.cv.rightMarkerX - 0.6f - float(t->width) / 200.f * signScale, c.streetTop - 0.45f, 0},
               kSignOrder, signScale);
    auto sp = t ? eng::Sprite::create(t, {0, 0, 100, float(t->height)}, {0, 0}) : nullptr;
    auto* marker = sprite(c.s, "right", c.root, sp, {c.cv.rightMarkerX, c.streetTop, 0}, kSignOrder);
    marker->color = {1, 1, 1, 0};
    cityView().right = marker;
}

// The forest over the second district, standing on the street.
void forest(const CitySite& c) {
    eng::GameObject* forest = c.s.create("forest", c.root);
    secondDistrict().forest = forest;
    const eng::TexturePtr& t = c.art.forest;
    if (!t) return;
    const float k = c.cv.forestScale;
    const float w = float(t->width) / 100.f * k - kSeam;
    const float from = c.lotX(5) - 4.5f, to = c.lotX(9) + 4.5f;
    const int n = std::max(1, int(std::ceil((to - from) / w - 0.05f)));
    for (int i = 0; i < n; ++i)
        sprite(c.s, "forestTile", forest, pivoted(t, {0, 0}), {from + w * float(i), c.streetTop - 0.05f, -1},
               kForestOrder, k);
}

// Lots: tap targets with their placeholders, shown while a building is to be placed.
void lotTargets(const CitySite& c) {
    eng::GameObject* placers = c.s.create("buildingPlacers", c.root);
    const float lotY = c.streetTop + 1.05f;
    for (int k = 0; k < kCityLots; ++k) {
        eng::GameObject* lot = c.s.create("Lot" + std::to_string(k), placers);
        lot->transform().setPosition({c.lotX(k), lotY, 0});
        auto* sr = lot->addComponent<eng::SpriteRenderer>();
        sr->setSprite(whole(c.art.lotPlaceholder));
        sr->sortingOrder = kLotOrder;
        const eng::Vec2 padScale{0.9f, 1.25f};  // as wide as the widest building, a little taller
        lot->transform().setLocalScale({padScale.x, padScale.y, 1});
        sr->color = c.cv.availableHolder;
        // The target covers the lot's column from just above the street up past any tower
        // (the ground of the run keeps the street itself under lot 0 to 2).
        auto* col = lot->addComponent<eng::BoxCollider2D>();
        col->pointerOnly = true;
        const float bottom = -0.45f, height = 5000.f;
        col->size = {8.f / padScale.x, height / padScale.y};
        col->offset = {0, (bottom + height / 2) / padScale.y};
        lot->addComponent<buildingPlacer>()->pos = k;
        lots().placeHoldersSprites[size_t(k)] = sr;
    }
    placers->setActive(false);
    lots().buildingPlacers = placers;
}

// Markers: one top per lot (low until a building carries it) and the highest-top marker.
void topMarkers(const CitySite& c) {
    for (int k = 0; k < kCityLots; ++k) {
        eng::GameObject* t = c.s.create("top" + std::to_string(k), c.root);
        t->transform().setPosition({c.lotX(k), c.streetTop - 6.f, 0});
        cityBuildings().tops[size_t(k)] = t;
    }
    eng::GameObject* top = c.s.create("top", c.root);
    top->transform().setPosition({city::kTopParkX, city::kTopParkY, 0});
    cityBuildings().top = top;
}

// Height labels: 0 for the run's building, k + 1 for lot k. A holder is placed at its
// building's right side by the layout rule; the plate's pointer starts where the rule's gap
// to the roof comes out at 0.3 units for the holder's scale.
void heightLabels(const CitySite& c) {
    for (int L = 0; L <= kCityLots; ++L) {
        eng::GameObject* holder = c.s.create("measureCanvas" + std::to_string(L), c.root);
        const float G = L == 0 ? 1.f : c.cv.labelScale;
        const float extra = L == 0 ? 2.35f : 0.f;
        const float c0 = (0.3f - 0.6f - extra + 2.85f) / G - 2.85f;
        holder->transform().setLocalScale({G, G, 1});
        if (c.art.labelPlate) {
            auto* plate = sprite(c.s, "measurePlate", holder, pivoted(c.art.labelPlate, {0, 0.5f}), {0, 0, 0},
                                 kLabelOrder);
            plate->transform().setLocalPosition({c0, 0, 0});
            plate->transform().setLocalScale({1, 1, 1});
        }
        eng::GameObject* textObj = c.s.create("measureText" + std::to_string(L), holder);
        textObj->transform().setLocalPosition({c0 + 1.17f, 0.01f, -0.01f});
        auto* text = textObj->addComponent<eng::WorldText>();
        text->align = eng::WorldText::Align::Center;
        text->size = 0.3f;
        text->color = eng::Color::white();
        text->outline = eng::Color::rgb8(30, 34, 60);
        text->sortingOrder = kLabelOrder + 1;
        holder->setActive(false);
        cityBuildings().measureCanvases.push_back(holder);
        heightReadout().measureTexts.push_back(text);
    }
}

// Building templates and the style tables.
void buildingTemplates(const CitySite& c) {
    CityBuildings& city = cityBuildings();
    const art::CityArt& art = c.art;
    eng::GameObject* block = c.s.createTemplate("floorPiece");
    block->addComponent<eng::SpriteRenderer>()->sortingOrder = -2;
    city.blockTemplate = block;
    for (int r = 0; r < art::CityArt::kRoofVariants; ++r) {
        eng::GameObject* roof = c.s.createTemplate("roof" + std::to_string(r));
        roof->addComponent<eng::SpriteRenderer>()->sortingOrder = -1;
        auto* variant = roof->addComponent<RoofVariant>();
        for (int st = 0; st < art::CityArt::kStyles; ++st)
            if (r > 0 && art.roofs[size_t(st)])
                variant->swaps.push_back(
                    {art.roofs[size_t(st)].get(), art.roofVariants[size_t(st)][size_t(r)]});
        city.roofTemplates.push_back(roof);
    }
    city.textures.assign(art.facades.begin(), art.facades.end());
    city.textureEnds.assign(art.textureEnds.begin(), art.textureEnds.end());
    city.roofTextures.assign(art.roofs.begin(), art.roofs.end());
    city.blockScales = c.cv.blockScales;
    city.roofHeights = c.cv.roofHeights;
    city.orderNumbers.fill(1);
}

void buildCityWorld(eng::Scene& s, const SceneValues& v, const GameAssets& a) {
    Lots& placing = lots();
    const CityValues& cv = v.city;
    const eng::Vec3 o = cv.rootPosition;
    eng::GameObject* root = s.create("city");
    root->transform().setPosition(o);
    cityBuildings().cityRoot = root;
    // Floors stand on the sidewalk: the ground floor's centre is half a floor above it. The
    // city starts right of what the run's camera shows beside the tower.
    const float streetTop = o.y + city::kBuildingBaseY - v.run.floorHeight / 2;
    // The run's view reaches furthest on the widest screen, where its camera holds reference
    // a's size; beyond it by the sky's cover and a camera kick.
    const float runViewEdge = eng::Letterbox::kWidest * v.fit.aCamSize + 0.3f;
    const float left = o.x + city::lotOffset(0) - 4.5f;
    const CitySite site{
        s, cv, a.city, root, streetTop, left, cv.rightMarkerX + 14.f, std::max(left, runViewEdge)};
    screenFit().cityLeftEnd = site.shownFrom;

    citySky(site);
    farSkyline(site, a.run.silhouettes.empty() ? nullptr : a.run.silhouettes[0]);
    street(site);
    cityEnd(site);
    forest(site);
    lotTargets(site);
    topMarkers(site);
    heightLabels(site);
    buildingTemplates(site);

    // Lots, replacement and the view.
    placing.availableHolder = cv.availableHolder;
    placing.takenHolder = cv.takenHolder;
    placing.removeCost = cv.removeCost;
    placing.startFallingVector = cv.startFallingVector;
    placing.fallingVector = cv.startFallingVector;
    placing.fallMultiplyer = cv.fallMultiplyer;
    cityView().cityBackgroundColor = cv.cityBackgroundColor;
}

// --- The city view's panel and dialogs ------------------------------------------------------

// The arrows: left and right along x, up and down along y; only the right one shows at
// first. They stand in one row over the earth under the street, above the bottom bar, so
// that they cover neither its buttons nor the buildings' tops and labels.
void cityArrows(eng::GameObject* panel, const art::UiArt& ui) {
    CityView& view = cityView();
    constexpr float kRowY = 250, kSize = 140, kEdge = 70, kMiddleGap = 30;
    struct Arrow {
        const char* name;
        eng::Vec2 anchor;
        float x;
        eng::TexturePtr icon;
        int dir;
        bool xAxis;
        eng::GameObject** field;
    } arrows[] = {
        {"leftBtn", {0, 0}, kEdge, ui.icons.arrowLeft, -1, true, &view.leftBtn},
        {"rightBtn", {1, 0}, -kEdge, ui.icons.arrowRight, 1, true, &view.rightBtn},
        {"downBtn", {0.5f, 0}, -(kSize + kMiddleGap) / 2, ui.icons.arrowDown, -1, false, &view.downBtn},
        {"upBtn", {0.5f, 0}, (kSize + kMiddleGap) / 2, ui.icons.arrowUp, 1, false, &view.upBtn},
    };
    for (const Arrow& ar : arrows) {
        const eng::Vec2 pivot{ar.anchor.x, 0};
        eng::Button* b = roundButton(panel, ar.name, at(ar.anchor, {ar.x, kRowY}, {kSize, kSize}, pivot), ui,
                                     art::UiArt::kYellow, ar.icon, "");
        auto* drag = b->gameObject()->addComponent<cameraDrag>();
        drag->dir = ar.dir;
        drag->xAxis = ar.xAxis;
        b->gameObject()->setActive(ar.dir == 1 && ar.xAxis);
        *ar.field = b->gameObject();
    }
}

// The city view's own panel: title, placing hint, arrows, and the close button where the
// city button is, so that the button that opened the view closes it.
void cityPanel(const art::UiArt& ui, eng::GameObject* canvas) {
    eng::GameObject* panel = uiObject(canvas, "cityPanel", fill());
    cityView().cityPanel = panel;
    auto* ribbon = uiImage(panel, "cityTitle", at({0.5f, 1}, {0, -200}, {640, 150}, {0.5f, 1}),
                           slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    label(ribbon->gameObject(), "cityTitleText", inset(85, 23, 85, 7), "My City", 80)->face =
        eng::displayFont();
    // Opaque, over the best-height line of the run's screen.
    auto* hintPlate = uiImage(panel, "placingHint", at({0.5f, 1}, {0, -360}, {860, 110}, {0.5f, 1}),
                              sliced(ui.overlayPanel, art::UiArt::kPanelBorder));
    label(hintPlate->gameObject(), "placingHintText", inset(30, 8, 30, 8), "Tap a lot to build your tower",
          54, kCream);
    hintPlate->gameObject()->setActive(false);
    panel->addComponent<PlacingHint>()->hint = hintPlate->gameObject();
    cityArrows(panel, ui);
    const Place close = placeOf(menus().cityBtn, at({1, 0}, {-70, 330}, {170, 170}, {1, 0}));
    roundButton(panel, "closeCityButton", close, ui, art::UiArt::kRed, ui.icons.close, "closeCityView");
    panel->setActive(false);
}

// Replacing a building: with diamonds or after a rewarded ad.
void replaceDialog(const SceneValues& v, const art::UiArt& ui, eng::GameObject* canvas) {
    Dialog d = cityDialog(canvas, "replaceDialog", ui, {900, 820}, "Replace?", "closeDialog");
    inkText(d.box, "replaceText", at({0.5f, 0.66f}, {0, 0}, {740, 220}),
            "Tear down this building and put your new tower on its lot?", 50);
    offerButton(d.box, "replacePay", at({0.5f, 0.38f}, {0, 0}, {600, 170}), ui, art::UiArt::kGreen,
                ui.icons.diamond, std::to_string(v.city.removeCost), "RemoveBuilding", 1);
    offerButton(d.box, "replaceAd", at({0.5f, 0.15f}, {0, 0}, {600, 170}), ui, art::UiArt::kBlue,
                ui.icons.videoAd, "Free", "ShowRewardedAdReplaceBuilding");
    lots().replaceDialog = d.root;
}

// Buying the second district.
void districtDialog(const GameAssets& a, eng::GameObject* canvas) {
    const art::UiArt& ui = a.ui;
    Dialog d = cityDialog(canvas, "newCityDialog", ui, {900, 900}, "New district", "closeCityDialog");
    icon(d.box, "newCityPicture", at({0.5f, 0.64f}, {0, 0}, {560, 300}), a.city.forest);
    inkText(d.box, "newCityText", at({0.5f, 0.36f}, {0, 0}, {760, 150}),
            "Clear the forest and open five new lots", 50);
    offerButton(d.box, "newCityBuy", at({0.5f, 0.14f}, {0, 0}, {600, 170}), ui, art::UiArt::kGreen,
                ui.icons.diamond, std::to_string(kDistrictPrice), "BuyCitySpace");
    secondDistrict().newCityDialog = d.root;
}

nlohmann::json vec(eng::Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void buildCity(eng::Scene& s, const SceneValues& v, const GameAssets& a, eng::GameObject* canvas) {
    buildCityWorld(s, v, a);
    cityPanel(a.ui, canvas);
    buildPostcard(s, a);
    replaceDialog(v, a.ui, canvas);
    districtDialog(a, canvas);
}

nlohmann::json cityState() {
    Lots& placing = lots();
    CityView& view = cityView();
    nlohmann::json g = nlohmann::json::object();
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& b : cityBuildings().buildings) {
        if (!b) {
            slots.push_back(nullptr);
            continue;
        }
        nlohmann::json floors = nlohmann::json::array();
        if (b->blocks)
            for (const auto& f : b->blocks->items) floors.push_back({{"size", f.size}, {"pos", f.pos}});
        slots.push_back({{"pos", b->pos}, {"style", b->style}, {"floors", floors}});
    }
    g["buildings"] = slots;
    g["placed"] = placing.placed;
    g["removingPart"] = placing.removingPart;
    g["buildingPart"] = placing.buildingPart;
    g["cityCamera"] = {{"pos", vec(screenFit().cityCameraPos)}, {"fov", screenFit().cityCameraSize}};
    g["city1"] = secondDistrict().city1;
    g["orderNumbers"] = cityBuildings().orderNumbers;
    nlohmann::json arrows = nlohmann::json::object();
    arrows["left"] = isShown(view.leftBtn);
    arrows["right"] = isShown(view.rightBtn);
    arrows["up"] = isShown(view.upBtn);
    arrows["down"] = isShown(view.downBtn);
    g["cityArrows"] = arrows;
    g["buildingPlacers"] = isShown(placing.buildingPlacers);
    return g;
}

// The city's components have no operations that controls call by name; the controller's
// city operations are registered with the others.
void registerCityBindings() {}

}  // namespace content
