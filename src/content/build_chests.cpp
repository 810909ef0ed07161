// The chests: one panel each with its tabs, the chest and its prizes, the tier texts and
// the open buttons; their state for the --state dump and their operations.
#include "content/economy_parts.h"
#include "economy/chest_script.h"
#include "effects/tilt_image.h"
#include "platform/bindings.h"
#include "platform/expect.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ui/shown.h"

namespace content {

namespace {

// Builds the two chest panels and connects their controls to the chest components. buildChest
// creates a chestScript under one of these names, lets three helpers fill the panel and hand it
// their objects, then copies the timings, price and odds from the economy values. Controls carry
// only a chest index, 0 or 1; the operations turn it back into a component by looking the name up
// in the current scene. The state dump takes the same path, so the order of these names is the
// chest numbering everywhere in the file.
const char* const kChestNames[2] = {"ordinaryChest", "premiumChest"};

// Tabs to both chests (the shown one highlighted) and what the shown one gives.
void chestTabs(eng::GameObject* box, size_t index, chestScript* chest, const EconomyValues& ev,
               const art::UiArt& ui) {
    // The chest index goes into the object names to keep the two panels' controls apart:
    // chestTab0_1 is the premium tab on the ordinary chest's panel.
    const std::string n = std::to_string(index);
    for (size_t k = 0; k < 2; ++k) {
        // Centres the pair: k = 0 gives -210 and k = 1 gives 210, which leaves a gap of 20 between
        // tabs 400 wide.
        float x = (float(k) - 0.5f) * 420;
        auto* tab = uiButton(box, "chestTab" + n + "_" + std::to_string(k),
                             at({0.5f, 1}, {x, -140}, {400, 120}, {0.5f, 1}),
                             sliced(ui.tab, art::UiArt::kTabBorder), "openChestPanel", int(k));
        tab->gameObject()->getComponent<eng::Image>()->color = k == index ? ev.tabSelected : ev.tabNormal;
        // Both tabs go into wayOut, where buildChest has already put the close button.
        chest->wayOut.push_back(tab->gameObject());
        label(tab->gameObject(), "chestTabLabel" + n + "_" + std::to_string(k), inset(16, 16, 16, 10),
              k == 0 ? "Chest" : "Premium", 52);
    }
    auto* about = label(box, "chestAbout" + n, at({0.5f, 1}, {0, -272}, {880, 110}, {0.5f, 1}),
                        ev.chests[index].premium ? "Three different items, legendary ones come up more often."
                                                 : "One random item. Items you own come up less often.",
                        46, kCream);
    about->wrap = true;
}

// The chest: picture 1 behind the prizes, picture 2 in front, both turned by the shake about
// the middle of the chest's bottom; the prizes hidden inside.
void chestPicture(eng::GameObject* box, size_t index, chestScript* chest, const EconomyValues& ev,
                  const GameAssets& a) {
    const auto& def = ev.chests[index];
    const auto& art = a.ui.chests[index < a.ui.chests.size() ? index : 0];
    const std::string n = std::to_string(index);
    rays(box, "chestRays" + n, at({0.5f, 0}, {0, 640}, {900, 900}), a.ui, 12)->color = {
        1, 0.92f, 0.7f, def.premium ? 0.85f : 0.6f};
    eng::GameObject* whole_ = uiObject(box, "wholeChest" + n, at({0.5f, 0}, {0, 620}, {640, 560}));
    auto tilted = [&](const std::string& name) {
        auto* img = uiObject(whole_, name, fill())->addComponent<TiltImage>();
        img->sprite = whole(art.closed);
        img->raycastTarget = false;
        img->pivotObject = whole_;
        img->pivotPoint = {0.5f, 0.12f};
        return img;
    };
    chest->chestImage1 = tilted("chestImage1_" + n);
    // Each prize rises on a light card of its own with its name under the picture, so that
    // a dark item shows on the dark panel and no name lies over the open lid. The cards start
    // inside the closed chest, low enough that they end below the tier text.
    const eng::Vec2 card = def.premium ? eng::Vec2{250, 270} : eng::Vec2{300, 320};
    const float startY = def.premium ? -60.f : -90.f;
    for (const auto& pr : def.prizes) {
        const EconomyValues::Item* found = ev.item(pr.item);
        if (!found) continue;  // the scene reader refuses a prize that names no item
        const EconomyValues::Item& idef = *found;
        std::string pn = n + "_" + std::to_string(idef.number);
        auto* plate = uiImage(whole_, "prize" + pn, at({0.5f, 0.5f}, {0, startY}, card),
                              sliced(a.ui.shopCard, art::UiArt::kCardBorder));
        eng::GameObject* o = plate->gameObject();
        icon(o, "prizeIcon" + pn, at({0.5f, 1}, {0, -14}, {card.x - 40, card.y - 96}, {0.5f, 1}),
             itemIcon(a, idef.id));
        label(o, "prizeName" + pn, at({0.5f, 0}, {0, 16}, {card.x - 36, 64}, {0.5f, 0}), idef.name,
              def.premium ? 40 : 46, idef.legendary ? kGold : eng::Color::white());
        o->setActive(false);
        chestItem ci;
        ci.gameObject = o;
        ci.ind = idef.number;
        ci.probability = pr.probability;
        ci.legendary = idef.legendary;
        chest->items.push_back(ci);
    }
    chest->chestImage2 = tilted("chestImage2_" + n);
    chest->wholeChest = whole_;
    chest->closedSprite = whole(art.closed);
    chest->openSprite1 = whole(art.open1);
    chest->openSprite2 = whole(art.open2);
}

// The tier of the prize, the chest count line and the buttons: open, open (premium), again.
void chestControls(eng::GameObject* box, size_t index, chestScript* chest, const EconomyValues& ev,
                   const art::UiArt& ui) {
    const std::string n = std::to_string(index);
    auto* common = label(box, "tierCommon" + n, at({0.5f, 0}, {0, 780}, {700, 110}), "Common", 80, kCream);
    auto* legendary =
        label(box, "tierLegendary" + n, at({0.5f, 0}, {0, 780}, {700, 110}), "Legendary!", 96, kGold);
    legendary->outlineWidth = 7;
    // Common first, legendary second; both labels occupy the same place.
    chest->tierTexts = {common->gameObject(), legendary->gameObject()};
    chest->chestNumText = label(box, "chestNumText" + n, at({0.5f, 0}, {0, 300}, {880, 64}), "", 46, kCream);

    const char* words[3] = {"OPEN", "OPEN", "AGAIN"};
    // The three buttons share one position and one operation and differ in word and, for the
    // middle one, colour.
    for (size_t k = 0; k < 3; ++k) {
        std::string bn = "chestButton" + n + "_" + std::to_string(k);
        auto* b = uiButton(
            box, bn, at({0.5f, 0}, {0, 60}, {600, 200}, {0.5f, 0}),
            sliced(ui.buttons[k == 1 ? art::UiArt::kYellow : art::UiArt::kGreen], art::UiArt::kButtonBorder),
            "open", int(index));
        eng::GameObject* bo = b->gameObject();
        label(bo, bn + "Word", at({0.5f, 1}, {0, -24}, {520, 76}, {0.5f, 1}), words[k], 62);
        eng::Image* coin = nullptr;
        iconAmount(bo, bn + "Price", {0, -28}, ui.icons.coin, std::to_string(ev.chests[index].price), 58,
                   &coin);
        // Needs the image that iconAmount has just stored in `coin`, so it has to follow that
        // call.
        spinningCoin(coin, ev, ui);
        chest->chestButtons[k] = bo;
    }
}

// A missing argument means chest 0; an index outside 0 and 1, no current scene or no such object
// gives null, which callers must check. Looking it up each time means no pointer is kept across a
// scene reload.
chestScript* chestAt(std::optional<int> arg) {
    int i = arg.value_or(0);
    if (i < 0 || i > 1) return nullptr;
    eng::Scene* s = eng::Scene::current();
    eng::GameObject* o = s ? s->findAny(kChestNames[i]) : nullptr;
    return o ? o->getComponent<chestScript>() : nullptr;
}

// A null chest gives an empty object, so the dump can be taken when the chests are not built.
nlohmann::json chestState(chestScript* c) {
    nlohmann::json j = nlohmann::json::object();
    if (!c) return j;
    nlohmann::json prizes = nlohmann::json::array();
    for (int k : c->pickedItems)
        prizes.push_back(k >= 0 && k < int(c->items.size()) ? c->items[size_t(k)].ind : -1);
    j["prizes"] = prizes;
    j["timer"] = c->chestTimer;
    j["panel"] = isShown(c->chestPanel);
    j["angle"] = c->wholeChest ? c->wholeChest->transform().localEulerAngles().z : 0.f;
    // Compares sprite pointers, so it is true only while picture 1 shows the very sprite stored as
    // openSprite1.
    j["open"] = c->chestImage1 && c->chestImage1->sprite == c->openSprite1;
    j["price"] = c->chestPrice;
    return j;
}

}  // namespace

void buildChest(size_t index, const EconomyValues& ev, const GameAssets& a, eng::GameObject* canvas) {
    const auto& ui = a.ui;
    const auto& def = ev.chests[index];
    const std::string n = std::to_string(index);
    auto* chest = canvas->scene()->create(kChestNames[index], canvas)->addComponent<chestScript>();
    Dialog d = sheet(canvas,
                     {.kind = "chest",
                      .title = def.name,
                      .close = {"closeChestPanel", int(index)},
                      .box = sliced(ui.overlayPanel, art::UiArt::kPanelBorder),
                      .suffix = n,
                      .dim = 0.72f,
                      .ribbonWidth = 680,
                      .titleSize = 76},
                     ui);
    eng::Button* close = closeButton(d.box, "chestClose" + n, ui, "closeChestPanel", int(index), 90);
    chest->wayOut.push_back(close->gameObject());
    chestTabs(d.box, index, chest, ev, ui);
    chestPicture(d.box, index, chest, ev, a);
    chestControls(d.box, index, chest, ev, ui);

    chest->animTime = def.animTime;
    chest->shakeTime = def.shakeTime;
    chest->openTime = def.openTime;
    chest->itemShowTime = def.itemShowTime;
    chest->premium = def.premium;
    chest->usedProbability = def.usedProbability;
    chest->startShakes = def.startShakes;
    chest->shakeSpeed = def.shakeSpeed;
    chest->showSpeeds = def.showSpeeds;
    chest->chestPrice = def.price;
    chest->chestPanel = d.root;
    d.root->setActive(false);
}

// Gives two entries in index order, with an empty object standing for a chest that is not found.
nlohmann::json chestsState() {
    return nlohmann::json::array({chestState(chestAt(0)), chestState(chestAt(1))});
}

void registerChestBindings() {
    using eng::Bindings;
    // The chest panel of chest 0 (ordinary) or 1 (premium); the other chest's panel closes
    // quietly when its tab switches over.
    Bindings::addInt("openChestPanel", [](int arg) {
        chestScript* c = chestAt(arg);
        if (!TOVIK_EXPECT(c, "there is no chest " + std::to_string(arg))) return;
        // An opening runs to its reveal before the panel gives way.
        for (int k = 0; k < 2; ++k)
            if (chestScript* shown = chestAt(k); shown && shown->opening() && isShown(shown->chestPanel))
                return;
        for (int k = 0; k < 2; ++k)
            if (chestScript* other = chestAt(k); other && other != c) {
                other->chestTimer = 0;
                setShown(other->chestPanel, false);
            }
        c->openChestPanel();
    });
    Bindings::addInt("open", [](int arg) {
        chestScript* c = chestAt(arg);
        if (TOVIK_EXPECT(c, "there is no chest " + std::to_string(arg))) c->open();
    });
    Bindings::addInt("closeChestPanel", [](int arg) {
        chestScript* c = chestAt(arg);
        if (TOVIK_EXPECT(c, "there is no chest " + std::to_string(arg))) c->closeChestPanel();
    });
}

}  // namespace content
