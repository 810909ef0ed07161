// The shop: its frame and tabs, the preview figure, the skins page and the four item pages.
#include <algorithm>

#include "content/economy_parts.h"
#include "economy/figure_skin.h"
#include "economy/item.h"
#include "economy/item_badges.h"
#include "economy/item_dialog_view.h"
#include "economy/shop.h"
#include "economy/shop_item.h"
#include "economy/shop_start_guard.h"
#include "platform/log.h"
#include "ui/show_while.h"

namespace content {

namespace {

// The skin entry's button: the offer (a price, deaths or an ad), "Equip", or "Worn".
void skinButton(eng::GameObject* card, shopItem* entry, const EconomyValues::Skin& sk,
                const EconomyValues& ev, const art::UiArt& ui) {
    const std::string n = std::to_string(sk.number);
    const int price = sk.price;
    auto* b = uiButton(card, "skinButton" + n, at({0.5f, 0}, {0, 30}, {270, 130}, {0.5f, 0}),
                       sliced(ui.buttons[art::UiArt::kGrey], art::UiArt::kButtonBorder), "");
    entry->button = b;
    entry->buttonimg = b->gameObject()->getComponent<eng::Image>();
    eng::GameObject* bo = b->gameObject();
    eng::GameObject* offer = uiObject(bo, "skinOffer" + n, inset(10, 14, 10, 6));
    if (sk.number == shopItem::kDeathsSkin) {
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.skull, std::to_string(price), 54);
    } else if (sk.number == shopItem::kAdSkin) {
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.videoAd, "Watch", 50);
    } else {
        eng::Image* coin = nullptr;
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.coin, std::to_string(price), 54, &coin);
        spinningCoin(coin, ev, ui);
    }
    entry->buttonTexts[0] = offer;
    entry->buttonTexts[1] = label(bo, "skinEquip" + n, inset(20, 20, 20, 10), "Equip", 58)->gameObject();
    eng::GameObject* equipped = uiObject(bo, "skinEquipped" + n, inset(10, 14, 10, 6));
    icon(equipped, "skinEquippedIcon" + n, at({0, 0.5f}, {50, 0}, {70, 70}), ui.icons.check);
    label(equipped, "skinEquippedText" + n, at({0.5f, 0.5f}, {30, 0}, {190, 80}), "Worn", 54);
    entry->buttonTexts[2] = equipped;
    for (auto* l : entry->buttonTexts) l->setActive(false);
}

// One skin entry of the skins page: its name, the walking preview, the progress of the
// skins earned by deaths or ads, and its button. Its objects are named by the skin's number.
void skinCard(eng::GameObject* page, const EconomyValues::Skin& sk, eng::Vec2 pos, const EconomyValues& ev,
              const GameAssets& a) {
    const auto& ui = a.ui;
    const RunPictures::Skin* look = a.run.skin(sk.id);
    std::string n = std::to_string(sk.number);
    auto* card = uiImage(page, "skinCard" + n, at({0.5f, 1}, pos, {300, 630}, {0.5f, 1}),
                         sliced(ui.shopCard, art::UiArt::kCardBorder));
    eng::GameObject* c = card->gameObject();
    label(c, "skinName" + n, at({0.5f, 1}, {0, -24}, {256, 70}, {0.5f, 1}), sk.name, 50);

    auto* entry = c->addComponent<shopItem>();
    entry->skinNum = sk.number;
    entry->price = sk.price;
    entry->animFrames = ev.previewFrames;
    // The cycle: standing, then two steps of the walk, repeated over the switch times.
    std::vector<eng::TexturePtr> cycle{look ? look->idle : nullptr};
    for (int k = 0; k < 2 && look; ++k)
        for (auto& w : look->walk) cycle.push_back(w);
    for (size_t f = 0; f < std::max<size_t>(ev.previewFrames.size(), 1); ++f)
        entry->sprites.push_back(whole(cycle[f % cycle.size()]));
    entry->skinImage =
        uiImage(c, "skinPreview" + n, at({0.5f, 1}, {0, -96}, {211, 290}, {0.5f, 1}), entry->sprites[0]);
    entry->skinImage->preserveAspect = true;

    if (sk.number == shopItem::kDeathsSkin || sk.number == shopItem::kAdSkin) {
        eng::TexturePtr tex = sk.number == shopItem::kDeathsSkin ? ui.icons.skull : ui.icons.videoAd;
        entry->progressText =
            iconAmount(c, "skinProgress" + n, {0, -112}, tex, "0/" + std::to_string(sk.price), 46, nullptr,
                       std::to_string(sk.price) + "/" + std::to_string(sk.price));
        entry->progressText->color = kInk;
        entry->progressText->outline = kNone;
    }
    skinButton(c, entry, sk, ev, ui);
}

// The marks of an item card: the price or quest line, the lock, the tick and a star for
// the legendary ones.
void itemBadges(eng::GameObject* c, const std::string& n, item* it, bool legendary, const art::UiArt& ui) {
    // ItemBadges gets the item and the marks that depend on its state. Each mark must be handed
    // over here, since the component holds them by pointer.
    auto* badges = c->addComponent<ItemBadges>();
    badges->entry = it;
    eng::GameObject* status = uiObject(c, "itemStatus" + n, at({0.5f, 0}, {0, 30}, {270, 90}, {0.5f, 0}));
    auto* diamond =
        icon(status, "itemStatusIcon" + n, at({0.5f, 0.5f}, {-50, 0}, {64, 64}), ui.icons.diamond);
    badges->diamond = diamond->gameObject();
    // The text starts empty and is filled in later through badges->status.
    badges->status = label(status, "itemStatusText" + n, at({0.5f, 0.5f}, {10, 0}, {250, 80}), "", 46, kGold);
    // The corner marks stand above the picture, never over it.
    badges->lock =
        icon(c, "itemLock" + n, at({1, 1}, {-12, -12}, {64, 64}, {1, 1}), ui.icons.lock)->gameObject();
    // The tick takes the lock's exact place, so the two must not show together. Both end 12 + 64 =
    // 76 below the card's top, just above the picture, which starts at 78.
    badges->tick =
        icon(c, "itemTick" + n, at({1, 1}, {-12, -12}, {64, 64}, {1, 1}), ui.icons.check)->gameObject();
    // The star depends only on the item's definition, so it is made once or not at all and
    // ItemBadges does not know it. It has the left corner to itself.
    if (legendary) icon(c, "itemStar" + n, at({0, 1}, {12, -12}, {64, 64}, {0, 1}), ui.icons.star);
}

// One item card of an item page, named by the item's type and stored index ("item1_3").
item* itemCard(eng::GameObject* page, size_t t, const EconomyValues::Item& def, eng::Vec2 pos,
               const EconomyValues& ev, const GameAssets& a, eng::SpriteRenderer* onHero,
               eng::GameObject* onFigure) {
    const auto& ui = a.ui;
    const int index = EconomyValues::indexOf(def);
    std::string n = std::to_string(t) + "_" + std::to_string(index);
    eng::GameObject* c = uiObject(page, "item" + n, at({0.5f, 1}, pos, {290, 400}, {0.5f, 1}));
    auto* bg = c->addComponent<eng::Image>();
    bg->sprite = sliced(ui.shopCard, art::UiArt::kCardBorder);
    auto* button = c->addComponent<eng::Button>();
    auto* it = c->addComponent<item>();
    it->itemType = int(t);
    it->itemIndex = index;
    it->legendary = def.legendary;
    it->unlocked = def.unlocked;
    it->questNumber = def.quest;
    it->drillSound = def.sound;
    it->hiddenColor = ev.hiddenColor;
    it->normalBackgroundColor = ev.normalBackgroundColor;
    it->selectedBackgroundColor = ev.selectedBackgroundColor;
    it->shopBackground = bg;
    it->itemButton = button;
    it->realItem = onHero;
    it->shopItem = onFigure;
    c->addComponent<ItemInfo>()->title = def.name;

    if (def.legendary)
        rays(c, "itemGlow" + n, at({0.5f, 1}, {0, -10}, {270, 270}, {0.5f, 1}), ui, 14)->color = {1, 1, 1,
                                                                                                  0.8f};
    // The picture below the corner marks; the name with a margin to the card's edges.
    it->itemImage =
        icon(c, "itemIcon" + n, at({0.5f, 1}, {0, -78}, {190, 150}, {0.5f, 1}), itemIcon(a, def.id));
    auto* name = label(c, "itemName" + n, at({0.5f, 0}, {0, 128}, {236, 70}, {0.5f, 0}), def.name, 44);
    name->shrinkToFit = true;
    itemBadges(c, n, it, def.legendary, ui);
    return it;
}

// The shop's frame: the box below the wallet counters (which stay in view), its title, the
// close button and the way to more diamonds.
eng::GameObject* shopFrame(const art::UiArt& ui, eng::GameObject* canvas) {
    Dialog d = sheet(canvas,
                     {.kind = "shop",
                      .title = "Shop",
                      .close = {"closeShopPanel", 1},
                      .box = sliced(ui.panel, art::UiArt::kPanelBorder)},
                     ui);
    shop().shopPanel = d.root;
    closeButton(d.box, "shopClose", ui, "closeShopPanel", 1, 90);
    auto* more = roundButton(d.box, "shopDiamonds", at({0, 1}, {90, -20}, {140, 140}), ui, art::UiArt::kGreen,
                             ui.icons.diamond, "openDiamondsPanel");
    label(more->gameObject(), "shopDiamondsPlus", at({1, 0}, {-18, 24}, {70, 70}), "+", 72);
    return d.box;
}

// The standing picture of skin 0, everyone's first skin.
eng::TexturePtr firstSkinIdle(const EconomyValues& ev, const GameAssets& a) {
    const auto byNumber = ev.skinsByNumber();
    const RunPictures::Skin* sk = byNumber.empty() || !byNumber[0] ? nullptr : a.run.skin(byNumber[0]->id);
    return sk ? sk->idle : nullptr;
}

// The shop picture of the item each one of type t starts with (number 100 x t).
eng::TexturePtr startingItemIcon(const EconomyValues& ev, const GameAssets& a, size_t t) {
    for (const auto& it : ev.itemTypes[t].items)
        if (it.number == 100 * int(t)) return itemIcon(a, it.id);
    return nullptr;
}

// Tabs: the skins, then one per item type.
void shopTabs(eng::GameObject* box, const EconomyValues& ev, const GameAssets& a) {
    const size_t pages = 1 + ev.itemTypes.size();
    for (size_t p = 0; p < pages; ++p) {
        float x = (float(p) - float(pages - 1) / 2) * 190;
        auto* tab =
            uiButton(box, "shopTab" + std::to_string(p), at({0.5f, 1}, {x, -130}, {180, 130}, {0.5f, 1}),
                     sliced(a.ui.tab, art::UiArt::kTabBorder), "openPanel", int(p));
        auto* img = tab->gameObject()->getComponent<eng::Image>();
        img->color = ev.tabNormal;
        shop().shopPanelBtnImages.push_back(img);
        eng::TexturePtr tex = p == 0 ? firstSkinIdle(ev, a) : startingItemIcon(ev, a, p - 1);
        icon(tab->gameObject(), "shopTabIcon" + std::to_string(p), at({0.5f, 0.5f}, {0, -4}, {104, 104}),
             tex);
    }
    shop().normal = ev.tabNormal;
    shop().selected = ev.tabSelected;
}

// The preview figure of the item pages: the hero in his skin, wearing his items. Returns
// the items on the figure, per type and item.
std::array<std::vector<eng::GameObject*>, 4> previewFigure(eng::GameObject* stage, const EconomyValues& ev,
                                                           const GameAssets& a) {
    const auto& ui = a.ui;
    auto* stageCard = uiImage(stage, "shopStageCard", at({0.5f, 1}, {-460, -290}, {330, 420}, {0, 1}),
                              sliced(ui.shopCard, art::UiArt::kCardBorder), eng::Color::rgb8(190, 222, 246));
    rays(stageCard->gameObject(), "shopStageRays", at({0.5f, 0.5f}, {0, 10}, {340, 340}), ui, 10)->color = {
        1, 1, 1, 0.7f};
    auto* figure = uiImage(stageCard->gameObject(), "shopFigure", at({0.5f, 0.5f}, {0, 0}, {279, 384}),
                           whole(firstSkinIdle(ev, a)));
    auto* follow = figure->gameObject()->addComponent<FigureSkin>();
    follow->image = figure;
    for (const EconomyValues::Skin* def : ev.skinsByNumber()) {
        const RunPictures::Skin* sk = def ? a.run.skin(def->id) : nullptr;
        follow->looks.push_back(sk ? whole(sk->idle) : nullptr);
    }
    std::array<std::vector<eng::GameObject*>, 4> onFigure;
    for (size_t t : {size_t(3), size_t(2), size_t(1), size_t(0)})  // back to front, as on the hero
        for (size_t i = 0; t < ev.itemTypes.size() && i < ev.itemTypes[t].items.size(); ++i) {
            const auto& def = ev.itemTypes[t].items[i];
            const RunPictures::Item* pic = a.run.item(def.id);
            auto* o =
                uiImage(figure->gameObject(),
                        "figureItem" + std::to_string(t) + "_" + std::to_string(EconomyValues::indexOf(def)),
                        fill(), whole(pic ? pic->sprite : nullptr));
            o->gameObject()->setActive(false);
            onFigure[t].resize(ev.itemTypes[t].items.size());
            onFigure[t][i] = o->gameObject();
        }
    return onFigure;
}

// Page 0: the skins, three by two, in the scene data's order.
eng::GameObject* skinsPage(eng::GameObject* box, const EconomyValues& ev, const GameAssets& a) {
    eng::GameObject* page = uiObject(box, "skinPage", fill());
    shop().shopPanels.push_back(page);
    for (size_t i = 0; i < ev.skins.size(); ++i) {
        float x = (float(i % 3) - 1) * 315;
        float y = -285 - float(i / 3) * 650;
        skinCard(page, ev.skins[i], {x, y}, ev, a);
    }
    return page;
}

// Pages 1-4: one per item type, the figure on the left, the cards below (at most
// EconomyValues::kPageCards, two rows of three), in the scene data's order.
void itemPage(eng::GameObject* box, size_t t, const EconomyValues& ev, const GameAssets& a,
              const HeroItems& onHero, const std::vector<eng::GameObject*>& onFigure,
              std::vector<item*>& out) {
    const auto& type = ev.itemTypes[t];
    eng::GameObject* page = uiObject(box, "itemPage" + std::to_string(t), fill());
    shop().shopPanels.push_back(page);
    auto* heading = label(page, "itemPageTitle" + std::to_string(t),
                          at({0.5f, 1}, {-100, -300}, {560, 110}, {0, 1}), type.name, 90, kGold);
    heading->align = eng::Text::HAlign::Left;
    auto* hint =
        inkText(page, "itemPageHint" + std::to_string(t), at({0.5f, 1}, {-100, -420}, {560, 260}, {0, 1}),
                t == size_t(item::kHat)
                    ? "Tap an item to wear it. Tap the worn hat to take it off."
                    : "Tap an item to wear it. Unlock new ones with diamonds or by winning quests.",
                46);
    hint->align = eng::Text::HAlign::Left;
    hint->valign = eng::Text::VAlign::Top;
    for (size_t i = 0; i < type.items.size(); ++i) {
        size_t row = i / 3, col = i % 3;
        size_t inRow = std::min<size_t>(3, type.items.size() - row * 3);
        float x = (float(col) - float(inRow - 1) / 2) * 305;
        float y = -735 - float(row) * 415;
        eng::SpriteRenderer* hero = i < onHero[t].size() ? onHero[t][i] : nullptr;
        eng::GameObject* fig = i < onFigure.size() ? onFigure[i] : nullptr;
        out.push_back(itemCard(page, t, type.items[i], {x, y}, ev, a, hero, fig));
    }
}

}  // namespace

ShopItems buildShop(const EconomyValues& ev, const GameAssets& a, eng::GameObject* canvas,
                    const HeroItems& onHero) {
    eng::GameObject* box = shopFrame(a.ui, canvas);
    shopTabs(box, ev, a);
    eng::GameObject* stageHolder = uiObject(box, "shopStageHolder", fill());
    eng::GameObject* stage = uiObject(stageHolder, "shopStage", fill());
    const auto onFigure = previewFigure(stage, ev, a);
    eng::GameObject* skins = skinsPage(box, ev, a);
    // The figure shows on the item pages only.
    auto* stageSwitch = stageHolder->addComponent<ShowWhile>();
    stageSwitch->target = skins;
    stageSwitch->group = stage;
    stageSwitch->invert = true;
    ShopItems items;
    for (size_t t = 0; t < ev.itemTypes.size(); ++t) itemPage(box, t, ev, a, onHero, onFigure[t], items[t]);
    // Every page stays shown until the shop first opens a page, so that the start-up pass
    // sees every item entry.
    shop().shopPanel->addComponent<ShopStartGuard>();
    shop().shopPanel->setActive(false);
    return items;
}

}  // namespace content
