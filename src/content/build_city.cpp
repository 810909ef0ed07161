// The city: its street and lots beside the tower, the sky and backdrop of the city view,
// the lots' tap targets, markers and labels, the building templates, and the city view's
// panel and dialogs.
#include <cmath>
#include <random>

#include "city/building_assembly.h"
#include "city/building_placer.h"
#include "city/camera_drag.h"
#include "city/city_sky.h"
#include "city/placing_hint.h"
#include "city/roof_variant.h"
#include "content/build_parts.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "run/player_manager.h"

namespace content {

namespace {


// Sorting orders of the city. Floors and roofs use -2 and -1, and replacements count up
// from the lot's order; the backdrop stays below them. The street and the earth cover the
// buildings, so that a building rises out of the ground and sinks into it; the labels sit
// over the buildings and under the street; the forest and the lot markers on top.
constexpr int kSkyOrder = -70;  // over the run's sky, clouds and far city
constexpr int kCloudOrder = -60;
constexpr int kFarSkylineOrder = -4;  // over the run's ground, which reaches under lot 1
constexpr int kLabelOrder = 7000;
constexpr int kStreetOrder = 8000;
constexpr int kForestOrder = 9000;
constexpr int kLotOrder = 10000;
constexpr float kSeam = 0.04f;  // overlap of tiles, world units

eng::SpritePtr pivoted(const eng::TexturePtr& t, eng::Vec2 pivot) {
    return t ? eng::Sprite::whole(t, pivot) : nullptr;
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
                         const art::UiArt& ui, int color, const eng::TexturePtr& icon,
                         const std::string& label, const std::string& op,
                         std::optional<int> arg = std::nullopt) {
    auto* b =
        uiButton(parent, name, p, sliced(ui.buttons[size_t(color)], art::UiArt::kButtonBorder), op, arg);
    Place ip;
    ip.anchor = {0.5f, 0.5f};
    ip.pos = {-p.size.x * 0.22f, 6};
    ip.size = {p.size.y * 0.62f, p.size.y * 0.62f};
    uiImage(b->gameObject(), name + "Icon", ip, whole(icon))->preserveAspect = true;
    Place lp;
    lp.anchor = {0.5f, 0.5f};
    lp.pos = {p.size.x * 0.1f, 6};
    lp.size = {p.size.x * 0.5f, p.size.y * 0.7f};
    uiText(b->gameObject(), name + "Label", lp, label, 66, eng::Color::white(), kInk);
    return b;
}

// Dimmed backdrop, panel, title ribbon and a close button at the panel's corner; returns
// the backdrop (the dialog's object) and sets `box` to the panel.
// A hidden dialog in the shared look, with its close button; sets `box` to the panel.
eng::GameObject* cityDialog(eng::GameObject* canvas, const std::string& name, const art::UiArt& ui,
                            eng::Vec2 size, const std::string& title, const std::string& closeOp,
                            eng::GameObject*& box) {
    Dialog d = dialog(canvas, name, ui, size, title);
    box = d.box;
    closeButton(box, name + "Close", ui, closeOp);
    d.finish();
    d.root->setActive(false);
    return d.root;
}

eng::Text* bodyText(eng::GameObject* box, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                    const std::string& text) {
    Place p;
    p.anchor = anchor;
    p.size = size;
    auto* t = uiText(box, name, p, text, 50, kInk, {0, 0, 0, 0});
    t->wrap = true;
    return t;
}

// --- The world --------------------------------------------------------------------------

void buildCityWorld(eng::Scene& s, const SceneValues& v, const GameAssets& a, PlayerManager& pm) {
    const CityValues& cv = v.city;
    const art::CityArt& art = a.city;
    const eng::Vec3 o = cv.rootPosition;
    auto lotX = [&](int k) { return o.x + city::lotOffset(k); };
    // Floors stand on the sidewalk: the ground floor's centre is half a floor above it.
    const float streetTop = o.y + city::kBuildingBaseY - v.run.floorHeight / 2;
    // The city starts right of what the run's camera shows beside the tower.
    const float left = lotX(0) - 4.5f;
    const float rightEnd = cv.rightMarkerX + 14.f;

    eng::GameObject* root = s.create("city");
    root->transform().setPosition(o);
    pm.cityRoot = root;

    // Sky and clouds of the city view.
    eng::GameObject* skyObj = s.create("citySky", root);
    skyObj->transform().setPosition({lotX(0), 0, 45});
    auto* skySr = skyObj->addComponent<eng::SpriteRenderer>();
    skySr->setSprite(whole(art.sky));
    skySr->sortingOrder = kSkyOrder;
    skySr->setEnabled(false);

    Scatter rng(2024);
    eng::GameObject* clouds = s.create("cityClouds", root);
    for (int i = 0; i < 44; ++i) {
        const float y = streetTop + 12.f + 150.f * std::pow(float(i) / 44.f, 1.6f) + rng.range(-3, 3);
        const float x = rng.range(left, rightEnd);
        const float k = rng.range(1.6f, 2.8f);
        auto* sr = sprite(s, "cityCloud", clouds, whole(art.clouds[size_t(i) % art.clouds.size()]),
                          {x, y, 40}, kCloudOrder, k);
        sr->color = {1, 1, 1, rng.range(0.75f, 0.95f)};
        if (i % 2) sr->flipX = true;
    }
    clouds->setActive(false);
    auto* citySky = skyObj->addComponent<CitySky>();
    citySky->clouds = clouds;
    citySky->runMeter = pm.heightMeter;

    // Far skyline behind the lots, in the haze of the evening; its opaque bottom also hides
    // the run's site fence where the run's ground reaches under the first lots.
    if (!a.run.silhouettes.empty() && a.run.silhouettes[0]) {
        const eng::TexturePtr& t = a.run.silhouettes[0];
        const float k = 1.5f;
        const float w = float(t->width) / 100.f * k - kSeam;
        eng::GameObject* set = s.create("citySkyline", root);
        for (float x = left; x < rightEnd; x += w) {
            auto* sr =
                sprite(s, "skyline", set, pivoted(t, {0, 0}), {x, streetTop - 0.05f, 30}, kFarSkylineOrder, k);
            sr->color = eng::Color(1.f, 0.86f, 0.93f, 1);
        }
    }

    // Street and the earth under it; tiles overlap a little so that no seam shows.
    eng::GameObject* street = s.create("street", root);
    if (art.street) {
        const float w = float(art.street->width) / 100.f - kSeam, h = float(art.street->height) / 100.f;
        for (float x = left; x < rightEnd; x += w) {
            sprite(s, "streetTile", street, pivoted(art.street, {0, 1}), {x, streetTop, 20}, kStreetOrder);
            // Earth down past the lowest view of the city.
            if (art.earth)
                for (int row = 0; row < 12; ++row)
                    sprite(
                        s, "earthTile", street, pivoted(art.earth, {0, 1}),
                        {x, streetTop - h + kSeam - (float(art.earth->height) / 100.f - kSeam) * float(row),
                         21},
                        kStreetOrder);
        }
    }

    // The city's right end: the sign, and past it the marker that stops the right arrow
    // once it comes on screen (an invisible strip, so the camera stops with the sign in view).
    const float signScale = 2.f;
    if (art.cityLimit)
        sprite(
            s, "cityLimit", root, pivoted(art.cityLimit, {0.5f, 0}),
            {cv.rightMarkerX - 0.6f - float(art.cityLimit->width) / 200.f * signScale, streetTop - 0.45f, 0},
            kForestOrder + 1, signScale);
    {
        eng::TexturePtr t = art.cityLimit;
        auto sp = t ? eng::Sprite::create(t, {0, 0, 100, float(t->height)}, {0, 0}) : nullptr;
        auto* marker = sprite(s, "right", root, sp, {cv.rightMarkerX, streetTop, 0}, kForestOrder + 1);
        marker->color = {1, 1, 1, 0};
        pm.right = marker;
    }

    // The forest over the second district.
    eng::GameObject* forest = s.create("forest", root);
    if (art.forest) {
        const float k = cv.forestScale;
        const float w = float(art.forest->width) / 100.f * k - kSeam;
        const float from = lotX(5) - 4.5f, to = lotX(9) + 4.5f;
        const int n = std::max(1, int(std::ceil((to - from) / w - 0.05f)));
        for (int i = 0; i < n; ++i)
            sprite(s, "forestTile", forest, pivoted(art.forest, {0, 0}),
                   {from + w * float(i), streetTop - 0.3f, -1}, kForestOrder, k);
    }
    pm.forest = forest;

    // Lots: tap targets with their placeholders, shown while a building is to be placed.
    eng::GameObject* placers = s.create("buildingPlacers", root);
    const float lotY = streetTop + 1.05f;
    for (int k = 0; k < kCityLots; ++k) {
        eng::GameObject* lot = s.create("Lot" + std::to_string(k), placers);
        lot->transform().setPosition({lotX(k), lotY, 0});
        auto* sr = lot->addComponent<eng::SpriteRenderer>();
        sr->setSprite(whole(art.lotPlaceholder));
        sr->sortingOrder = kLotOrder;
        const eng::Vec2 padScale{0.9f, 1.25f};  // as wide as the widest building, a little taller
        lot->transform().setLocalScale({padScale.x, padScale.y, 1});
        sr->color = cv.availableHolder;
        // The target covers the lot's column from just above the street up past any tower
        // (the ground of the run keeps the street itself under lot 0 to 2).
        auto* col = lot->addComponent<eng::BoxCollider2D>();
        col->pointerOnly = true;
        const float bottom = -0.45f, height = 5000.f;
        col->size = {8.f / padScale.x, height / padScale.y};
        col->offset = {0, (bottom + height / 2) / padScale.y};
        lot->addComponent<buildingPlacer>()->pos = k;
        pm.placeHoldersSprites[size_t(k)] = sr;
    }
    placers->setActive(false);
    pm.buildingPlacers = placers;

    // Markers: one top per lot (low until a building carries it) and the highest-top marker.
    for (int k = 0; k < kCityLots; ++k) {
        eng::GameObject* t = s.create("top" + std::to_string(k), root);
        t->transform().setPosition({lotX(k), streetTop - 6.f, 0});
        pm.tops[size_t(k)] = t;
    }
    eng::GameObject* top = s.create("top", root);
    top->transform().setPosition({city::kTopParkX, city::kTopParkY, 0});
    pm.top = top;

    // Height labels: 0 for the run's building, k + 1 for lot k. A holder is placed at its
    // building's right side by the layout rule; the plate's pointer starts where the rule's
    // gap to the roof comes out at 0.3 units for the holder's scale.
    for (int L = 0; L <= kCityLots; ++L) {
        eng::GameObject* holder = s.create("measureCanvas" + std::to_string(L), root);
        const float G = L == 0 ? 1.f : cv.labelScale;
        const float extra = L == 0 ? 2.35f : 0.f;
        const float c0 = (0.3f - 0.6f - extra + 2.85f) / G - 2.85f;
        holder->transform().setLocalScale({G, G, 1});
        if (art.labelPlate) {
            auto* plate =
                sprite(s, "measurePlate", holder, pivoted(art.labelPlate, {0, 0.5f}), {0, 0, 0}, kLabelOrder);
            plate->transform().setLocalPosition({c0, 0, 0});
            plate->transform().setLocalScale({1, 1, 1});
        }
        eng::GameObject* textObj = s.create("measureText" + std::to_string(L), holder);
        textObj->transform().setLocalPosition({c0 + 1.17f, 0.01f, -0.01f});
        auto* text = textObj->addComponent<eng::WorldText>();
        text->align = eng::WorldText::Align::Center;
        text->size = 0.3f;
        text->color = eng::Color::white();
        text->outline = eng::Color::rgb8(30, 34, 60);
        text->sortingOrder = kLabelOrder + 1;
        holder->setActive(false);
        pm.measureCanvases.push_back(holder);
        pm.measureTexts.push_back(text);
    }

    // Building templates and the style tables.
    eng::GameObject* block = s.createTemplate("floorPiece");
    block->addComponent<eng::SpriteRenderer>()->sortingOrder = -2;
    pm.blockTemplate = block;
    for (int r = 0; r < art::CityArt::kRoofVariants; ++r) {
        eng::GameObject* roof = s.createTemplate("roof" + std::to_string(r));
        roof->addComponent<eng::SpriteRenderer>()->sortingOrder = -1;
        auto* variant = roof->addComponent<RoofVariant>();
        for (int st = 0; st < art::CityArt::kStyles; ++st)
            if (r > 0 && art.roofs[size_t(st)])
                variant->swaps.push_back(
                    {art.roofs[size_t(st)].get(), art.roofVariants[size_t(st)][size_t(r)]});
        pm.roofTemplates.push_back(roof);
    }
    pm.textures.assign(art.facades.begin(), art.facades.end());
    pm.textureEnds.assign(art.textureEnds.begin(), art.textureEnds.end());
    pm.roofTextures.assign(art.roofs.begin(), art.roofs.end());
    pm.blockScales = cv.blockScales;
    pm.roofHeights = cv.roofHeights;
    pm.orderNumbers.fill(1);

    // Lots, replacement and the view.
    pm.availableHolder = cv.availableHolder;
    pm.takenHolder = cv.takenHolder;
    pm.removeCost = cv.removeCost;
    pm.startFallingVector = cv.startFallingVector;
    pm.fallingVector = cv.startFallingVector;
    pm.fallMultiplyer = cv.fallMultiplyer;
    pm.cityBackgroundColor = cv.cityBackgroundColor;
}

// --- The city view's panel and dialogs ------------------------------------------------------

void buildCityUi(const SceneValues& v, const GameAssets& a, PlayerManager& pm, eng::GameObject* canvas) {
    const art::UiArt& ui = a.ui;
    Place full;
    full.anchor = {0, 0};
    full.anchorMax = eng::Vec2{1, 1};
    full.size = {0, 0};
    eng::GameObject* panel = uiObject(canvas, "cityPanel", full);
    pm.cityPanel = panel;

    Place rp;
    rp.anchor = {0.5f, 1};
    rp.pivot = {0.5f, 1};
    rp.pos = {0, -200};
    rp.size = {640, 150};
    auto* ribbon = uiImage(panel, "cityTitle", rp, slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    Place tp;
    tp.anchor = {0, 0};
    tp.anchorMax = eng::Vec2{1, 1};
    tp.size = {-170, -30};
    tp.pos = {0, 8};
    uiText(ribbon->gameObject(), "cityTitleText", tp, "My City", 80, eng::Color::white(), kInk);

    Place hp;
    hp.anchor = {0.5f, 1};
    hp.pivot = {0.5f, 1};
    hp.pos = {0, -360};
    hp.size = {860, 110};
    // Opaque, over the best-height line of the run's screen.
    auto* hintPlate = uiImage(panel, "placingHint", hp, sliced(ui.overlayPanel, art::UiArt::kPanelBorder));
    Place htp;
    htp.anchor = {0, 0};
    htp.anchorMax = eng::Vec2{1, 1};
    htp.size = {-60, -16};
    uiText(hintPlate->gameObject(), "placingHintText", htp, "Tap a lot to build your tower", 54, kCream,
           kInk);
    hintPlate->gameObject()->setActive(false);
    panel->addComponent<PlacingHint>()->hint = hintPlate->gameObject();

    // The arrows: left and right along x, up and down along y.
    struct Arrow {
        const char* name;
        eng::Vec2 anchor;
        eng::Vec2 pos;
        eng::TexturePtr icon;
        int dir;
        bool xAxis;
        eng::GameObject** field;
    } arrows[] = {
        {"leftBtn", {0, 0.5f}, {60, 0}, ui.icons.arrowLeft, -1, true, &pm.leftBtn},
        {"rightBtn", {1, 0.5f}, {-60, 0}, ui.icons.arrowRight, 1, true, &pm.rightBtn},
        {"upBtn", {0.5f, 1}, {0, -500}, ui.icons.arrowUp, 1, false, &pm.upBtn},
        {"downBtn", {0.5f, 0}, {0, 90}, ui.icons.arrowDown, -1, false, &pm.downBtn},
    };
    for (const Arrow& ar : arrows) {
        Place p;
        p.anchor = ar.anchor;
        p.pivot = ar.anchor;
        p.pos = ar.pos;
        p.size = {160, 160};
        eng::Button* b = roundButton(panel, ar.name, p, ui, art::UiArt::kYellow, ar.icon, "");
        auto* drag = b->gameObject()->addComponent<cameraDrag>();
        drag->dir = ar.dir;
        drag->xAxis = ar.xAxis;
        b->gameObject()->setActive(ar.dir == 1 && ar.xAxis);
        *ar.field = b->gameObject();
    }

    // Close: where the city button is, so the button that opened the view closes it.
    Place cp;
    cp.anchor = {1, 0};
    cp.pivot = {1, 0};
    cp.pos = {-70, 330};
    cp.size = {170, 170};
    if (pm.cityBtn)
        if (auto* rt = pm.cityBtn->getComponent<eng::RectTransform>()) {
            cp.anchor = rt->anchorMin;
            cp.anchorMax = rt->anchorMax;
            cp.pivot = rt->pivot;
            cp.pos = rt->anchoredPosition;
            cp.size = rt->sizeDelta;
        }
    roundButton(panel, "closeCityButton", cp, ui, art::UiArt::kRed, ui.icons.close, "closeCityView");
    panel->setActive(false);

    // Replacing a building.
    eng::GameObject* box = nullptr;
    eng::GameObject* replace =
        cityDialog(canvas, "replaceDialog", ui, {900, 820}, "Replace?", "closeDialog", box);
    bodyText(box, "replaceText", {0.5f, 0.66f}, {740, 220},
             "Tear down this building and put your new tower on its lot?");
    Place pay;
    pay.anchor = {0.5f, 0.38f};
    pay.size = {600, 170};
    offerButton(box, "replacePay", pay, ui, art::UiArt::kGreen, ui.icons.diamond,
                std::to_string(v.city.removeCost), "RemoveBuilding", 1);
    Place ad;
    ad.anchor = {0.5f, 0.15f};
    ad.size = {600, 170};
    offerButton(box, "replaceAd", ad, ui, art::UiArt::kBlue, ui.icons.videoAd, "Free",
                "ShowRewardedAdReplaceBuilding");
    pm.replaceDialog = replace;

    // Buying the second district.
    eng::GameObject* districtBox = nullptr;
    eng::GameObject* district =
        cityDialog(canvas, "newCityDialog", ui, {900, 900}, "New district", "closeCityDialog", districtBox);
    Place fp;
    fp.anchor = {0.5f, 0.64f};
    fp.size = {560, 300};
    auto* pic = uiImage(districtBox, "newCityPicture", fp, whole(a.city.forest));
    pic->preserveAspect = true;
    bodyText(districtBox, "newCityText", {0.5f, 0.36f}, {760, 150},
             "Clear the forest and open five new lots");
    Place buy;
    buy.anchor = {0.5f, 0.14f};
    buy.size = {600, 170};
    offerButton(districtBox, "newCityBuy", buy, ui, art::UiArt::kGreen, ui.icons.diamond, "50",
                "BuyCitySpace");
    pm.newCityDialog = district;
}

nlohmann::json vec(eng::Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void buildCity(eng::Scene& s, const SceneValues& v, const GameAssets& a, PlayerManager& pm,
               eng::GameObject* canvas) {
    buildCityWorld(s, v, a, pm);
    buildCityUi(v, a, pm, canvas);
}

nlohmann::json cityState(const PlayerManager& pm) {
    nlohmann::json g = nlohmann::json::object();
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& b : pm.buildings) {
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
    g["placed"] = pm.placed;
    g["removingPart"] = pm.removingPart;
    g["buildingPart"] = pm.buildingPart;
    g["cityCamera"] = {{"pos", vec(pm.cityCameraPos)}, {"fov", pm.cityCameraSize}};
    g["city1"] = pm.city1;
    g["orderNumbers"] = pm.orderNumbers;
    nlohmann::json arrows = nlohmann::json::object();
    arrows["left"] = isShown(pm.leftBtn);
    arrows["right"] = isShown(pm.rightBtn);
    arrows["up"] = isShown(pm.upBtn);
    arrows["down"] = isShown(pm.downBtn);
    g["cityArrows"] = arrows;
    g["buildingPlacers"] = isShown(pm.buildingPlacers);
    return g;
}

// The city's components have no operations that controls call by name; the controller's
// city operations are registered with the others.
void registerCityBindings() {}

}  // namespace content
