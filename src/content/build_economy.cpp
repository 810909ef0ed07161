// The shop (skins and the four item pages), the items on the hero, the chests and their
// panel, the item dialog, quest dialogs, reward panels and the diamonds panel.
#include <algorithm>

#include "audio/sound_maker.h"
#include "content/build_parts.h"
#include "content/ui_style.h"
#include "content/ui_factory.h"
#include "economy/chest_script.h"
#include "economy/coin_animator.h"
#include "economy/figure_skin.h"
#include "economy/item.h"
#include "economy/item_badges.h"
#include "economy/item_dialog_view.h"
#include "economy/shop_item.h"
#include "economy/shop_start_guard.h"
#include "economy/show_while.h"
#include "economy/spin.h"
#include "economy/tilt_image.h"
#include "platform/bindings.h"
#include "platform/font.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace content {

namespace {

const char* const kChestNames[2] = {"ordinaryChest", "premiumChest"};

// ---------------------------------------------------------------- layout helpers

// An icon followed by a number, centred as a pair in the parent (as wide as `widest`
// would make it; longer texts grow to the right).
eng::Text* iconAmount(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      const eng::TexturePtr& tex, const std::string& amount, float size,
                      eng::Image** iconOut = nullptr, const std::string& widest = "") {
    float iconSize = size * 1.25f, gap = size * 0.2f;
    auto font = eng::defaultFont();
    float textW =
        font ? font->measure(widest.empty() ? amount : widest, size) : size * float(amount.size()) * 0.6f;
    float total = iconSize + gap + textW;
    eng::GameObject* row = uiObject(parent, name, at({0.5f, 0.5f}, pos, {total, size * 1.5f}));
    auto* img = icon(row, name + "Icon", at({0, 0.5f}, {0, 0}, {iconSize, iconSize}, {0, 0.5f}), tex);
    if (iconOut) *iconOut = img;
    auto* t =
        label(row, name + "Text",
              at({0, 0.5f}, {iconSize + gap, 0}, {textW + size * 2, size * 1.4f}, {0, 0.5f}), amount, size);
    t->align = eng::Text::HAlign::Left;
    t->shrinkToFit = false;
    return t;
}

eng::Image* rays(eng::GameObject* parent, const std::string& name, const Place& p, const art::UiArt& ui,
                 float speed) {
    eng::GameObject* o = uiObject(parent, name, p);
    auto* img = o->addComponent<TiltImage>();
    img->sprite = whole(ui.lightRays);
    img->raycastTarget = false;
    o->addComponent<Spin>()->speed = speed;
    return img;
}

std::string fill(const std::string& text, int n) {
    std::string out = text;
    size_t at = out.find("{n}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

int goalNumber(const PlayerManager& pm, int goal) {
    if (goal >= 0 && goal < 4 && size_t(goal) < pm.rewardGoals.size()) return pm.rewardGoals[size_t(goal)];
    return pm.deathsGoal;
}

eng::TexturePtr itemIcon(const GameAssets& a, int type, int index) {
    if (type < 0 || type >= 4 || index < 0 || size_t(index) >= a.run.itemIcons[size_t(type)].size())
        return nullptr;
    return a.run.itemIcons[size_t(type)][size_t(index)];
}

// ---------------------------------------------------------------- the parts

struct Built {
    std::array<std::vector<item*>, 4> items;
};

// The hero's item sprites: children of the hero, each one a frame-sized overlay drawn
// above him (back, face, hat, drill from back to front).
std::array<std::vector<eng::SpriteRenderer*>, 4> heroItems(eng::Scene& s, const EconomyValues& ev,
                                                           const GameAssets& a, PlayerManager& pm) {
    std::array<std::vector<eng::SpriteRenderer*>, 4> out;
    const int order[4] = {9, 8, 7, 6};
    for (size_t t = 0; t < 4 && t < ev.itemTypes.size(); ++t)
        for (size_t i = 0; i < ev.itemTypes[t].items.size(); ++i) {
            eng::GameObject* o =
                s.create("heroItem" + std::to_string(t) + "_" + std::to_string(i), pm.gameObject());
            o->transform().setLocalPosition({0, 0, 0});
            auto* sr = o->addComponent<eng::SpriteRenderer>();
            if (i < a.run.items[t].size()) sr->setSprite(whole(a.run.items[t][i]));
            sr->sortingOrder = order[t];
            sr->setEnabled(false);
            out[t].push_back(sr);
        }
    return out;
}

// Two switches of the scenery at the top corners of the idle screen.
void sceneryButtons(eng::Scene& s, const GameAssets& a, PlayerManager& pm, eng::GameObject* canvas) {
    const auto& ui = a.ui;
    Place full = inset(0, 0, 0, 0);
    eng::GameObject* holder = uiObject(canvas, "sceneryButtons", full);
    eng::GameObject* group = uiObject(holder, "sceneryGroup", full);
    auto* follow = holder->addComponent<ShowWhile>();
    follow->target = pm.instructionText;
    follow->group = group;
    auto* sky = uiButton(group, "backgroundBtn", at({0, 1}, {70, -250}, {130, 130}, {0, 1}),
                         whole(ui.roundButtons[art::UiArt::kBlue]), "SwitchBackground");
    if (!a.run.clouds.empty())
        icon(sky->gameObject(), "backgroundIcon", at({0.5f, 0.5f}, {0, 4}, {96, 70}), a.run.clouds[0]);
    label(sky->gameObject(), "backgroundLabel", at({0.5f, 0}, {0, -30}, {200, 60}), "Sky", 44);
    auto* city = uiButton(group, "buildingsBtn", at({1, 1}, {-70, -250}, {130, 130}, {1, 1}),
                          whole(ui.roundButtons[art::UiArt::kGrey]), "SwitchBuildings");
    if (!a.run.silhouettes.empty())
        icon(city->gameObject(), "buildingsIcon", at({0.5f, 0.5f}, {0, 0}, {100, 60}),
             a.run.silhouettes.back());
    label(city->gameObject(), "buildingsLabel", at({0.5f, 0}, {0, -30}, {200, 60}), "Skyline", 44);
    (void)s;
}

// One skin entry of the skin page.
void skinCard(eng::GameObject* page, size_t i, eng::Vec2 pos, const EconomyValues& ev, const GameAssets& a) {
    const auto& ui = a.ui;
    const auto& sk = ev.skins[i];
    const auto& look = a.run.skins[i];
    std::string n = std::to_string(i);
    auto* card = uiImage(page, "skinCard" + n, at({0.5f, 1}, pos, {300, 630}, {0.5f, 1}),
                         sliced(ui.shopCard, art::UiArt::kCardBorder));
    eng::GameObject* c = card->gameObject();
    label(c, "skinName" + n, at({0.5f, 1}, {0, -24}, {280, 70}, {0.5f, 1}), sk.name, 50);

    auto* entry = c->addComponent<shopItem>();
    entry->skinNum = int(i);
    entry->price = sk.price;
    entry->animFrames = ev.previewFrames;
    // The cycle: standing, then two steps of the walk, repeated over the switch times.
    std::vector<eng::TexturePtr> cycle{look.idle};
    for (int k = 0; k < 2; ++k)
        for (auto& w : look.walk) cycle.push_back(w);
    for (size_t f = 0; f < std::max<size_t>(ev.previewFrames.size(), 1); ++f)
        entry->sprites.push_back(whole(cycle[f % cycle.size()]));
    entry->skinImage =
        uiImage(c, "skinPreview" + n, at({0.5f, 1}, {0, -96}, {211, 290}, {0.5f, 1}), entry->sprites[0]);
    entry->skinImage->preserveAspect = true;

    if (i == size_t(shopItem::kDeathsSkin) || i == size_t(shopItem::kAdSkin)) {
        eng::TexturePtr tex = i == size_t(shopItem::kDeathsSkin) ? ui.icons.skull : ui.icons.videoAd;
        entry->progressText =
            iconAmount(c, "skinProgress" + n, {0, -112}, tex, "0/" + std::to_string(sk.price), 46, nullptr,
                       std::to_string(sk.price) + "/" + std::to_string(sk.price));
        entry->progressText->color = kInk;
        entry->progressText->outline = kNone;
    }

    auto* b = uiButton(c, "skinButton" + n, at({0.5f, 0}, {0, 30}, {270, 130}, {0.5f, 0}),
                       sliced(ui.buttons[art::UiArt::kGrey], art::UiArt::kButtonBorder), "");
    entry->button = b;
    entry->buttonimg = b->gameObject()->getComponent<eng::Image>();
    eng::GameObject* bo = b->gameObject();
    // [0] the offer.
    eng::GameObject* offer = uiObject(bo, "skinOffer" + n, inset(10, 14, 10, 6));
    if (i == size_t(shopItem::kDeathsSkin)) {
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.skull, std::to_string(sk.price), 54);
    } else if (i == size_t(shopItem::kAdSkin)) {
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.videoAd, "Watch", 50);
    } else {
        eng::Image* coin = nullptr;
        iconAmount(offer, "skinOfferRow" + n, {0, 0}, ui.icons.coin, std::to_string(sk.price), 54, &coin);
        auto* spin = coin->gameObject()->addComponent<coinAnimator>();
        spin->skinImage = coin;
        spin->animFrames = ev.coinFrames;
        for (size_t f = 0; f < std::max<size_t>(ev.coinFrames.size(), 1); ++f)
            spin->sprites.push_back(whole(ui.icons.coinSpin[f % ui.icons.coinSpin.size()]));
    }
    entry->buttonTexts[0] = offer;
    entry->buttonTexts[1] = label(bo, "skinEquip" + n, inset(20, 20, 20, 10), "Equip", 58)->gameObject();
    eng::GameObject* equipped = uiObject(bo, "skinEquipped" + n, inset(10, 14, 10, 6));
    icon(equipped, "skinEquippedIcon" + n, at({0, 0.5f}, {50, 0}, {70, 70}), ui.icons.check);
    label(equipped, "skinEquippedText" + n, at({0.5f, 0.5f}, {30, 0}, {190, 80}), "Worn", 54);
    entry->buttonTexts[2] = equipped;
    for (auto* l : entry->buttonTexts) l->setActive(false);
}

// One item card of an item page.
item* itemCard(eng::GameObject* page, size_t t, size_t i, eng::Vec2 pos, const EconomyValues& ev,
               const GameAssets& a, eng::SpriteRenderer* onHero, eng::GameObject* onFigure) {
    const auto& ui = a.ui;
    const auto& def = ev.itemTypes[t].items[i];
    std::string n = std::to_string(t) + "_" + std::to_string(i);
    eng::GameObject* c = uiObject(page, "item" + n, at({0.5f, 1}, pos, {290, 400}, {0.5f, 1}));
    auto* bg = c->addComponent<eng::Image>();
    bg->sprite = sliced(ui.shopCard, art::UiArt::kCardBorder);
    auto* button = c->addComponent<eng::Button>();
    auto* it = c->addComponent<item>();
    it->itemType = int(t);
    it->itemIndex = int(i);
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
    it->itemImage =
        icon(c, "itemIcon" + n, at({0.5f, 1}, {0, -30}, {210, 210}, {0.5f, 1}), itemIcon(a, int(t), int(i)));
    auto* name = label(c, "itemName" + n, at({0.5f, 0}, {0, 130}, {270, 70}, {0.5f, 0}), def.name, 44);
    name->shrinkToFit = true;

    auto* badges = c->addComponent<ItemBadges>();
    badges->entry = it;
    eng::GameObject* status = uiObject(c, "itemStatus" + n, at({0.5f, 0}, {0, 30}, {270, 90}, {0.5f, 0}));
    auto* diamond =
        icon(status, "itemStatusIcon" + n, at({0.5f, 0.5f}, {-50, 0}, {64, 64}), ui.icons.diamond);
    badges->diamond = diamond->gameObject();
    badges->status = label(status, "itemStatusText" + n, at({0.5f, 0.5f}, {10, 0}, {250, 80}), "", 46, kGold);
    badges->lock =
        icon(c, "itemLock" + n, at({1, 1}, {-16, -16}, {84, 84}, {1, 1}), ui.icons.lock)->gameObject();
    badges->tick =
        icon(c, "itemTick" + n, at({1, 1}, {-16, -16}, {84, 84}, {1, 1}), ui.icons.check)->gameObject();
    if (def.legendary) icon(c, "itemStar" + n, at({0, 1}, {14, -14}, {76, 76}, {0, 1}), ui.icons.star);
    return it;
}

void buildShop(eng::Scene& s, const EconomyValues& ev, const GameAssets& a, PlayerManager& pm,
               eng::GameObject* canvas, const std::array<std::vector<eng::SpriteRenderer*>, 4>& onHero,
               Built& built) {
    const auto& ui = a.ui;
    // The counters at the top stay in view: the shop covers the screen below them.
    eng::GameObject* root = uiObject(canvas, "shopPanel", inset(0, 0, 0, 0));
    pm.shopPanel = root;
    auto* dim = uiImage(root, "shopDim", inset(0, 0, 0, 215), nullptr, {0.05f, 0.06f, 0.12f, 0.6f});
    dim->raycastTarget = true;
    auto* boxImg =
        uiImage(root, "shopBox", inset(40, 70, 40, 230), sliced(ui.panel, art::UiArt::kPanelBorder));
    boxImg->raycastTarget = true;
    eng::GameObject* box = boxImg->gameObject();
    auto* ribbon = uiImage(box, "shopRibbon", at({0.5f, 1}, {0, 10}, {640, 150}),
                           slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    label(ribbon->gameObject(), "shopTitle", inset(150, 20, 150, 10), "Shop", 90);
    closeButton(box, "shopClose", ui, "closeShopPanel", 1, 90);
    auto* more = roundButton(box, "shopDiamonds", at({0, 1}, {90, -20}, {140, 140}), ui, art::UiArt::kGreen,
                             ui.icons.diamond, "openDiamondsPanel");
    label(more->gameObject(), "shopDiamondsPlus", at({1, 0}, {-18, 24}, {70, 70}), "+", 72);

    // Tabs: the skins, then one per item type.
    const size_t pages = 1 + ev.itemTypes.size();
    for (size_t p = 0; p < pages; ++p) {
        float x = (float(p) - float(pages - 1) / 2) * 190;
        auto* tab =
            uiButton(box, "shopTab" + std::to_string(p), at({0.5f, 1}, {x, -130}, {180, 130}, {0.5f, 1}),
                     sliced(ui.tab, art::UiArt::kTabBorder), "openPanel", int(p));
        auto* img = tab->gameObject()->getComponent<eng::Image>();
        img->color = ev.tabNormal;
        pm.shopPanelBtnImages.push_back(img);
        eng::TexturePtr tex = p == 0 ? a.run.skins[0].idle : itemIcon(a, int(p) - 1, 0);
        icon(tab->gameObject(), "shopTabIcon" + std::to_string(p), at({0.5f, 0.5f}, {0, -4}, {104, 104}),
             tex);
    }
    pm.normal = ev.tabNormal;
    pm.selected = ev.tabSelected;

    // The preview figure of the item pages: the hero in his skin, wearing his items.
    eng::GameObject* stageHolder = uiObject(box, "shopStageHolder", inset(0, 0, 0, 0));
    eng::GameObject* stage = uiObject(stageHolder, "shopStage", inset(0, 0, 0, 0));
    auto* stageCard = uiImage(stage, "shopStageCard", at({0.5f, 1}, {-460, -290}, {330, 420}, {0, 1}),
                              sliced(ui.shopCard, art::UiArt::kCardBorder), eng::Color::rgb8(190, 222, 246));
    rays(stageCard->gameObject(), "shopStageRays", at({0.5f, 0.5f}, {0, 10}, {340, 340}), ui, 10)->color = {
        1, 1, 1, 0.7f};
    auto* figure = uiImage(stageCard->gameObject(), "shopFigure", at({0.5f, 0.5f}, {0, 0}, {279, 384}),
                           whole(a.run.skins[0].idle));
    auto* follow = figure->gameObject()->addComponent<FigureSkin>();
    follow->image = figure;
    for (auto& sk : a.run.skins) follow->looks.push_back(whole(sk.idle));
    std::array<std::vector<eng::GameObject*>, 4> onFigure;
    for (size_t t : {size_t(3), size_t(2), size_t(1), size_t(0)})  // back to front, as on the hero
        for (size_t i = 0; t < ev.itemTypes.size() && i < ev.itemTypes[t].items.size(); ++i) {
            eng::TexturePtr tex = i < a.run.items[t].size() ? a.run.items[t][i] : nullptr;
            auto* o =
                uiImage(figure->gameObject(), "figureItem" + std::to_string(t) + "_" + std::to_string(i),
                        inset(0, 0, 0, 0), whole(tex));
            o->gameObject()->setActive(false);
            onFigure[t].resize(ev.itemTypes[t].items.size());
            onFigure[t][i] = o->gameObject();
        }

    // Page 0: the skins, three by two.
    eng::GameObject* skinPage = uiObject(box, "skinPage", inset(0, 0, 0, 0));
    pm.shopPanels.push_back(skinPage);
    size_t skins = std::min(ev.skins.size(), a.run.skins.size());
    if (skins < ev.skins.size())
        eng::logLine("shop: only " + std::to_string(skins) + " skins are drawn; the others are left out");
    for (size_t i = 0; i < skins; ++i) {
        float x = (float(i % 3) - 1) * 315;
        float y = -285 - float(i / 3) * 650;
        skinCard(skinPage, i, {x, y}, ev, a);
    }
    auto* stageSwitch = stageHolder->addComponent<ShowWhile>();
    stageSwitch->target = skinPage;
    stageSwitch->group = stage;
    stageSwitch->invert = true;

    // Pages 1-4: one per item type, the figure on the left, the cards below.
    for (size_t t = 0; t < ev.itemTypes.size(); ++t) {
        const auto& type = ev.itemTypes[t];
        eng::GameObject* page = uiObject(box, "itemPage" + std::to_string(t), inset(0, 0, 0, 0));
        pm.shopPanels.push_back(page);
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
            eng::GameObject* fig = i < onFigure[t].size() ? onFigure[t][i] : nullptr;
            built.items[t].push_back(itemCard(page, t, i, {x, y}, ev, a, hero, fig));
        }
    }
    // Every page stays shown until the shop first opens a page, so that the start-up pass
    // sees every item entry.
    root->addComponent<ShopStartGuard>();
    root->setActive(false);
    (void)s;
}

void buildChest(size_t index, const EconomyValues::Chest& def, const EconomyValues& ev, const GameAssets& a,
                eng::GameObject* canvas, const Built& built) {
    const auto& ui = a.ui;
    const auto& art = ui.chests[index < ui.chests.size() ? index : 0];
    std::string n = std::to_string(index);
    eng::GameObject* scriptObj = canvas->scene()->create(kChestNames[index], canvas);
    auto* chest = scriptObj->addComponent<chestScript>();

    eng::GameObject* root = uiObject(canvas, "chestPanel" + n, inset(0, 0, 0, 0));
    auto* dim = uiImage(root, "chestDim" + n, inset(0, 0, 0, 215), nullptr, {0.05f, 0.06f, 0.12f, 0.72f});
    dim->raycastTarget = true;
    auto* boxImg = uiImage(root, "chestBox" + n, inset(40, 70, 40, 230),
                           sliced(ui.overlayPanel, art::UiArt::kPanelBorder));
    boxImg->raycastTarget = true;
    eng::GameObject* box = boxImg->gameObject();
    auto* ribbon = uiImage(box, "chestRibbon" + n, at({0.5f, 1}, {0, 10}, {680, 150}),
                           slicedLR(ui.headerRibbon, art::UiArt::kRibbonBorder));
    label(ribbon->gameObject(), "chestTitle" + n, inset(150, 20, 150, 10), def.name, 76);
    closeButton(box, "chestClose" + n, ui, "closeChestPanel", int(index), 90);

    // Tabs to the other chest.
    for (size_t k = 0; k < 2; ++k) {
        float x = (float(k) - 0.5f) * 420;
        auto* tab = uiButton(box, "chestTab" + n + "_" + std::to_string(k),
                             at({0.5f, 1}, {x, -140}, {400, 120}, {0.5f, 1}),
                             sliced(ui.tab, art::UiArt::kTabBorder), "openChestPanel", int(k));
        tab->gameObject()->getComponent<eng::Image>()->color = k == index ? ev.tabSelected : ev.tabNormal;
        label(tab->gameObject(), "chestTabLabel" + n + "_" + std::to_string(k), inset(16, 16, 16, 10),
              k == 0 ? "Chest" : "Premium", 52);
    }
    auto* about = label(box, "chestAbout" + n, at({0.5f, 1}, {0, -272}, {880, 110}, {0.5f, 1}),
                        def.premium ? "Three different items, legendary ones come up more often."
                                    : "One random item. Items you own come up less often.",
                        46, kCream);
    about->wrap = true;

    rays(box, "chestRays" + n, at({0.5f, 0}, {0, 640}, {900, 900}), ui, 12)->color = {
        1, 0.92f, 0.7f, def.premium ? 0.85f : 0.6f};
    // The chest: picture 1 behind the prizes, picture 2 in front, both turned by the shake
    // about the middle of the chest's bottom.
    eng::GameObject* whole_ = uiObject(box, "wholeChest" + n, at({0.5f, 0}, {0, 620}, {640, 560}));
    auto tilted = [&](const std::string& name) {
        eng::GameObject* o = uiObject(whole_, name, inset(0, 0, 0, 0));
        auto* img = o->addComponent<TiltImage>();
        img->sprite = whole(art.closed);
        img->raycastTarget = false;
        img->pivotObject = whole_;
        img->pivotPoint = {0.5f, 0.12f};
        return img;
    };
    chest->chestImage1 = tilted("chestImage1_" + n);
    float prizeSize = def.premium ? 210 : 280;
    for (const auto& pr : def.prizes) {
        int t = pr.item / 100, i = pr.item % 100;
        std::string pn = n + "_" + std::to_string(pr.item);
        auto* img =
            icon(whole_, "prize" + pn, at({0.5f, 0.5f}, {0, -10}, {prizeSize, prizeSize}), itemIcon(a, t, i));
        eng::GameObject* o = img->gameObject();
        const auto& idef = ev.itemTypes[size_t(t)].items[size_t(i)];
        label(o, "prizeName" + pn, at({0.5f, 0}, {0, -6}, {320, 64}), idef.name, 46,
              idef.legendary ? kGold : eng::Color::white());
        o->setActive(false);
        chestItem ci;
        ci.gameObject = o;
        ci.ind = pr.item;
        ci.probability = pr.probability;
        ci.legendary = idef.legendary;
        chest->items.push_back(ci);
    }
    chest->chestImage2 = tilted("chestImage2_" + n);
    chest->wholeChest = whole_;
    chest->closedSprite = whole(art.closed);
    chest->openSprite1 = whole(art.open1);
    chest->openSprite2 = whole(art.open2);

    auto* common = label(box, "tierCommon" + n, at({0.5f, 0}, {0, 780}, {700, 110}), "Common", 80, kCream);
    auto* legendary =
        label(box, "tierLegendary" + n, at({0.5f, 0}, {0, 780}, {700, 110}), "Legendary!", 96, kGold);
    legendary->outlineWidth = 7;
    chest->tierTexts = {common->gameObject(), legendary->gameObject()};
    chest->chestNumText = label(box, "chestNumText" + n, at({0.5f, 0}, {0, 300}, {880, 64}), "", 46, kCream);

    const char* words[3] = {"OPEN", "OPEN", "AGAIN"};
    for (size_t k = 0; k < 3; ++k) {
        std::string bn = "chestButton" + n + "_" + std::to_string(k);
        auto* b = uiButton(
            box, bn, at({0.5f, 0}, {0, 60}, {600, 200}, {0.5f, 0}),
            sliced(ui.buttons[k == 1 ? art::UiArt::kYellow : art::UiArt::kGreen], art::UiArt::kButtonBorder),
            "open", int(index));
        eng::GameObject* bo = b->gameObject();
        label(bo, bn + "Word", at({0.5f, 1}, {0, -24}, {520, 76}, {0.5f, 1}), words[k], 62);
        eng::Image* coin = nullptr;
        iconAmount(bo, bn + "Price", {0, -28}, ui.icons.coin, std::to_string(def.price), 58, &coin);
        auto* spin = coin->gameObject()->addComponent<coinAnimator>();
        spin->skinImage = coin;
        spin->animFrames = ev.coinFrames;
        for (size_t f = 0; f < std::max<size_t>(ev.coinFrames.size(), 1); ++f)
            spin->sprites.push_back(whole(ui.icons.coinSpin[f % ui.icons.coinSpin.size()]));
        chest->chestButtons[k] = bo;
    }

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
    chest->chestPanel = root;
    (void)built;
}

void buildItemDialogs(const EconomyValues& ev, const GameAssets& a, PlayerManager& pm,
                      eng::GameObject* canvas) {
    const auto& ui = a.ui;
    // Buying a locked item with diamonds.
    Dialog d = dialog(canvas, "itemDialog", ui, {860, 980}, "Unlock");
    closeButton(d.box, "itemDialogClose", ui, "closeItemDialog");
    rays(d.box, "itemDialogRays", at({0.5f, 1}, {0, -330}, {560, 560}), ui, 12);
    auto* view = d.root->addComponent<ItemDialogView>();
    view->icon = icon(d.box, "itemDialogIcon", at({0.5f, 1}, {0, -190}, {280, 280}, {0.5f, 1}), nullptr);
    view->name =
        label(d.box, "itemDialogName", at({0.5f, 1}, {0, -490}, {760, 100}, {0.5f, 1}), "", 72, kGold);
    auto* price = uiObject(d.box, "itemDialogPrice", at({0.5f, 0}, {0, 330}, {600, 100}));
    auto* forText = inkText(price, "itemDialogFor", at({0.5f, 0.5f}, {-130, 0}, {320, 90}), "Unlock for", 52);
    forText->align = eng::Text::HAlign::Right;
    icon(price, "itemDialogDiamond", at({0.5f, 0.5f}, {80, 0}, {84, 84}), ui.icons.diamond);
    pm.costText = label(price, "costText", at({0.5f, 0.5f}, {200, 0}, {140, 90}), "10", 64);
    pm.costText->align = eng::Text::HAlign::Left;
    textButton(d.box, "itemDialogUnlock", at({0.5f, 0}, {0, 90}, {560, 180}, {0.5f, 0}), ui,
               art::UiArt::kGreen, "Unlock", "Unlock", std::nullopt, 72);
    d.finish();
    d.root->setActive(false);
    pm.itemDialog = d.root;

    // One dialog per quest.
    for (size_t q = 0; q < ev.quests.size(); ++q) {
        const auto& m = ev.quests[q];
        std::string n = std::to_string(q + 1);
        Dialog qd = dialog(canvas, "questDialog" + n, ui, {860, 1000}, m.title);
        closeButton(qd.box, "questDialog" + n + "Close", ui, "closeQuestDialogs");
        rays(qd.box, "questRays" + n, at({0.5f, 1}, {0, -330}, {560, 560}), ui, 12);
        auto* qview = qd.root->addComponent<ItemDialogView>();
        qview->icon = icon(qd.box, "questIcon" + n, at({0.5f, 1}, {0, -190}, {280, 280}, {0.5f, 1}), nullptr);
        icon(qd.box, "questBadge" + n, at({0.5f, 1}, {150, -400}, {120, 120}, {0.5f, 1}),
             m.goal == 4 ? ui.icons.skull : ui.icons.trophy);
        auto* text = inkText(qd.box, "questText" + n, at({0.5f, 0}, {0, 300}, {720, 260}, {0.5f, 0}),
                             fill(m.text, goalNumber(pm, m.goal)), 54);
        text->valign = eng::Text::VAlign::Middle;
        textButton(qd.box, "questOk" + n, at({0.5f, 0}, {0, 90}, {460, 170}, {0.5f, 0}), ui,
                   art::UiArt::kBlue, "OK", "closeQuestDialogs", std::nullopt, 72);
        qd.finish();
        qd.root->setActive(false);
        pm.questDialogs.push_back(qd.root);
    }
}

void buildRewardPanels(const EconomyValues& ev, const GameAssets& a, PlayerManager& pm,
                       eng::GameObject* canvas) {
    const auto& ui = a.ui;
    for (size_t r = 0; r < ev.rewardPanels.size(); ++r) {
        const auto& m = ev.rewardPanels[r];
        std::string n = std::to_string(r);
        Dialog d = dialog(canvas, "rewardPanel" + n, ui, {880, 1040}, m.title);
        rays(d.box, "rewardRays" + n, at({0.5f, 1}, {0, -340}, {700, 700}), ui, 16);
        std::vector<EconomyValues::ItemRef> refs;
        if (r < 4) {
            if (r < ev.rewardItems.size()) refs.push_back(ev.rewardItems[r]);
        } else {
            for (size_t k = 4; k < 7 && k < ev.rewardItems.size(); ++k) refs.push_back(ev.rewardItems[k]);
        }
        float size = refs.size() > 1 ? 220 : 300;
        for (size_t k = 0; k < refs.size(); ++k) {
            float x = (float(k) - float(refs.size() - 1) / 2) * 240;
            icon(d.box, "rewardIcon" + n + "_" + std::to_string(k), at({0.5f, 1}, {x, -340}, {size, size}),
                 itemIcon(a, refs[k].type, refs[k].index));
        }
        auto* text = inkText(d.box, "rewardText" + n, at({0.5f, 0}, {0, 300}, {740, 280}, {0.5f, 0}),
                             fill(m.text, goalNumber(pm, m.goal)), 56);
        text->valign = eng::Text::VAlign::Middle;
        textButton(d.box, "rewardOk" + n, at({0.5f, 0}, {0, 90}, {520, 180}, {0.5f, 0}), ui,
                   art::UiArt::kGreen, "Great!", "closeRewardPanel", int(r), 72);
        d.finish();
        d.root->setActive(false);
        pm.rewardPanels.push_back(d.root);
    }
}

void buildDiamondsPanel(const GameAssets& a, PlayerManager& pm, eng::GameObject* canvas) {
    const auto& ui = a.ui;
    Dialog d = dialog(canvas, "diamondsPanel", ui, {860, 940}, "Diamonds");
    closeButton(d.box, "diamondsPanelClose", ui, "closeDiamondsPanel");
    rays(d.box, "diamondsRays", at({0.5f, 1}, {0, -320}, {560, 560}), ui, 14);
    icon(d.box, "diamondsIcon", at({0.5f, 1}, {0, -190}, {260, 260}, {0.5f, 1}), ui.icons.diamond);
    auto* text = inkText(d.box, "diamondsText", at({0.5f, 0}, {0, 300}, {720, 200}, {0.5f, 0}),
                         "Not enough diamonds? Watch a short video and get 5 of them.", 52);
    text->valign = eng::Text::VAlign::Middle;
    auto* b =
        uiButton(d.box, "diamondsAd", at({0.5f, 0}, {0, 90}, {560, 180}, {0.5f, 0}),
                 sliced(ui.buttons[art::UiArt::kGreen], art::UiArt::kButtonBorder), "ShowRewardedAdCoins");
    icon(b->gameObject(), "diamondsAdIcon", at({0.5f, 0.5f}, {-150, 4}, {110, 110}), ui.icons.videoAd);
    label(b->gameObject(), "diamondsAdLabel", at({0.5f, 0.5f}, {30, 4}, {200, 100}), "+5", 76);
    icon(b->gameObject(), "diamondsAdDiamond", at({0.5f, 0.5f}, {170, 4}, {90, 90}), ui.icons.diamond);
    d.finish();
    d.root->setActive(false);
    pm.diamondsPanel = d.root;
}

chestScript* chestAt(std::optional<int> arg) {
    int i = arg.value_or(0);
    if (i < 0 || i > 1) return nullptr;
    eng::Scene* s = eng::Scene::current();
    eng::GameObject* o = s ? s->findAny(kChestNames[i]) : nullptr;
    return o ? o->getComponent<chestScript>() : nullptr;
}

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
    j["open"] = c->chestImage1 && c->chestImage1->sprite == c->openSprite1;
    j["price"] = c->chestPrice;
    return j;
}

}  // namespace

void buildEconomy(eng::Scene& s, const SceneValues& v, const GameAssets& a, PlayerManager& pm,
                  eng::GameObject* canvas) {
    const EconomyValues& ev = v.economy;
    pm.colors = ev.skinColors;
    // The wallet counters sit on dark plates made for white figures, so no text changes
    // colour with the shop.
    pm.valueTexts.clear();

    auto onHero = heroItems(s, ev, a, pm);
    sceneryButtons(s, a, pm, canvas);
    Built built;
    buildShop(s, ev, a, pm, canvas, onHero, built);
    for (size_t c = 0; c < ev.chests.size() && c < 2; ++c) buildChest(c, ev.chests[c], ev, a, canvas, built);
    buildItemDialogs(ev, a, pm, canvas);
    buildRewardPanels(ev, a, pm, canvas);
    buildDiamondsPanel(a, pm, canvas);

    pm.rewardItems.clear();
    for (const auto& r : ev.rewardItems)
        if (r.type >= 0 && r.type < 4 && r.index >= 0 && size_t(r.index) < built.items[size_t(r.type)].size())
            pm.rewardItems.push_back(built.items[size_t(r.type)][size_t(r.index)]);
}

nlohmann::json economyState(const PlayerManager& pm) {
    auto& st = eng::store();
    nlohmann::json g = nlohmann::json::object();
    g["wallet"] = {{"money", st.getInt(keys::money)}, {"diamonds", st.getInt(keys::diamonds)}};
    g["skin"] = {{"equipped", st.getInt(keys::equipedSkin)}, {"applied", pm.skin}};
    nlohmann::json worn = nlohmann::json::array();
    for (item* it : item::currentItems) worn.push_back(it ? it->itemIndex : -1);
    g["items"] = {{"worn", worn}, {"drillSound", soundName(pm.drillSound)}};
    int page = -1;
    for (size_t i = 0; i < pm.shopPanels.size(); ++i)
        if (isShown(pm.shopPanels[i]) && isShown(pm.shopPanel)) page = int(i);
    g["shop"] = {{"storedPage", st.getInt(keys::shopPanel)}, {"shownPage", page}, {"allSet", pm.allSet}};
    g["chests"] = nlohmann::json::array({chestState(chestAt(0)), chestState(chestAt(1))});
    nlohmann::json dialogs = nlohmann::json::object();
    nlohmann::json quests = nlohmann::json::array(), rewards = nlohmann::json::array();
    for (auto* q : pm.questDialogs) quests.push_back(isShown(q));
    for (auto* r : pm.rewardPanels) rewards.push_back(isShown(r));
    dialogs["questDialogs"] = quests;
    dialogs["rewardPanels"] = rewards;
    dialogs["itemCost"] = pm.itemCost;
    if (pm.costText) dialogs["costText"] = pm.costText->text();
    if (!pm.moneyTexts.empty() && pm.moneyTexts[0]) dialogs["moneyText"] = pm.moneyTexts[0]->text();
    if (!pm.diamondTexts.empty() && pm.diamondTexts[0]) dialogs["diamondText"] = pm.diamondTexts[0]->text();
    g["economyPanels"] = dialogs;
    return g;
}

void registerEconomyBindings() {
    using eng::Bindings;
    // The chest panel of chest 0 (ordinary) or 1 (premium); the other chest's panel closes
    // quietly when its tab switches over.
    Bindings::add("openChestPanel", [](std::optional<int> arg) {
        chestScript* c = chestAt(arg);
        if (!c) {
            eng::logLine("openChestPanel: there is no chest " + std::to_string(arg.value_or(0)));
            return;
        }
        for (int k = 0; k < 2; ++k)
            if (chestScript* other = chestAt(k); other && other != c) {
                other->chestTimer = 0;
                setShown(other->chestPanel, false);
            }
        c->openChestPanel();
    });
    Bindings::add("open", [](std::optional<int> arg) {
        if (chestScript* c = chestAt(arg)) c->open();
    });
    Bindings::add("closeChestPanel", [](std::optional<int> arg) {
        if (chestScript* c = chestAt(arg)) c->closeChestPanel();
    });
}

}  // namespace content
