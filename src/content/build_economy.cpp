// The economy's screen parts: the items on the hero, the scenery switches of the idle
// screen, the shop and the chests (build_shop.cpp, build_chests.cpp), the item dialog, the
// quest dialogs, the reward panels and the diamonds panel.
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "content/economy_parts.h"
#include "economy/item.h"
#include "economy/item_dialog_view.h"
#include "economy/items_and_quests.h"
#include "economy/prices.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "economy/wallet.h"
#include "platform/key_value_store.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/hero.h"
#include "saved/keys.h"
#include "ui/modal_stack.h"
#include "ui/show_while.h"
#include "ui/shown.h"

namespace content {

namespace {

// The text with "{n}" replaced by the number.
std::string withNumber(const std::string& text, int n) {
    // Works on a copy and replaces just the first "{n}", whose three characters are the 3 passed
    // to replace. A text without the mark comes back unchanged, so titles and texts may leave the
    // number out.
    std::string out = text;
    size_t at = out.find("{n}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

// Goals 0 to 3 read their number from rewardGoals; every other value gives deathsGoal, as goal 4
// does for the quest with the skull badge. The size check sends a goal without an entry the same
// way: goal 3 with three entries returns deathsGoal. The numbers are read while the dialogs are
// built, so they have to be set before buildEconomy runs.
int goalNumber(int goal) {
    if (goal >= 0 && goal < 4 && size_t(goal) < fallAndGameOver().rewardGoals.size())
        return fallAndGameOver().rewardGoals[size_t(goal)];
    return fallAndGameOver().deathsGoal;
}

// The hero's item sprites: children of the hero, each one a frame-sized overlay drawn
// above him (back, face, hat, drill from back to front).
HeroItems heroItems(eng::Scene& s, const EconomyValues& ev, const GameAssets& a) {
    HeroItems out;
    // Sorting order by item type, the first type in front. All four lie above the hero's standing
    // body, which build_effects.cpp draws at 5; the tool belt there shares 6 with the fourth type.
    const int order[4] = {9, 8, 7, 6};
    // The bound of 4 keeps t inside the order table, so a fifth item type would get no sprites on
    // the hero.
    for (size_t t = 0; t < 4 && t < ev.itemTypes.size(); ++t)
        for (const auto& def : ev.itemTypes[t].items) {
            eng::GameObject* o = s.create(
                "heroItem" + std::to_string(t) + "_" + std::to_string(EconomyValues::indexOf(def)), &hero());
            o->transform().setLocalPosition({0, 0, 0});
            auto* sr = o->addComponent<eng::SpriteRenderer>();
            // An item without a picture still gets its renderer and its place in the list.
            // Skipping it would shift the later ones, and a position in out[t] would no longer
            // match the position in the type's items.
            if (const RunPictures::Item* pic = a.run.item(def.id)) sr->setSprite(whole(pic->sprite));
            sr->sortingOrder = order[t];
            // Each overlay starts hidden, so building the scene puts nothing on the hero by
            // itself.
            sr->setEnabled(false);
            out[t].push_back(sr);
        }
    return out;
}

// Two switches of the scenery at the top corners of the idle screen.
void sceneryButtons(const GameAssets& a, eng::GameObject* canvas) {
    const auto& ui = a.ui;
    eng::GameObject* holder = uiObject(canvas, "sceneryButtons", fill());
    eng::GameObject* group = uiObject(holder, "sceneryGroup", fill());
    // The component sits on the outer holder and is handed the inner group, so switching the group
    // off leaves the object that carries the component active. The instruction text is taken here,
    // once, so the run's screen must be built first.
    auto* follow = holder->addComponent<ShowWhile>();
    follow->target = continueAndReplay().instructionText;
    follow->group = group;
    auto* sky = uiButton(group, "backgroundBtn", at({0, 1}, {70, -250}, {130, 130}, {0, 1}),
                         whole(ui.roundButtons[art::UiArt::kBlue]), "SwitchBackground");
    // Without cloud pictures the button keeps its label and its operation and only lacks the icon;
    // the skyline button below treats an empty silhouette list the same way.
    if (!a.run.clouds.empty())
        icon(sky->gameObject(), "backgroundIcon", at({0.5f, 0.5f}, {0, 4}, {96, 70}), a.run.clouds[0]);
    label(sky->gameObject(), "backgroundLabel", at({0.5f, 0}, {0, -30}, {200, 60}), "Sky", 44);
    auto* city = uiButton(group, "buildingsBtn", at({1, 1}, {-70, -250}, {130, 130}, {1, 1}),
                          whole(ui.roundButtons[art::UiArt::kGrey]), "SwitchBuildings");
    if (!a.run.silhouettes.empty())
        icon(city->gameObject(), "buildingsIcon", at({0.5f, 0.5f}, {0, 0}, {100, 60}),
             a.run.silhouettes.back());
    label(city->gameObject(), "buildingsLabel", at({0.5f, 0}, {0, -30}, {200, 60}), "Skyline", 44);
}

// Buying a locked item with diamonds.
void itemDialog(const art::UiArt& ui, eng::GameObject* canvas) {
    Dialog d = dialog(canvas, "itemDialog", ui, {860, 980}, "Unlock", {"closeItemDialog"});
    closeButton(d.box, "itemDialogClose", ui, "closeItemDialog");
    // Centred behind the picture: the icon's top is at -190 and it is 280 high, so its middle is
    // at -330, where the rays are placed. Move one and the other has to follow.
    rays(d.box, "itemDialogRays", at({0.5f, 1}, {0, -330}, {560, 560}), ui, 12);
    auto* view = d.root->addComponent<ItemDialogView>();
    // Picture and name start empty, because one dialog serves every locked item; the view keeps
    // both pointers so that they can be filled for the item at hand.
    view->icon = icon(d.box, "itemDialogIcon", at({0.5f, 1}, {0, -190}, {280, 280}, {0.5f, 1}), nullptr);
    view->name =
        label(d.box, "itemDialogName", at({0.5f, 1}, {0, -490}, {760, 100}, {0.5f, 1}), "", 72, kGold);
    auto* price = uiObject(d.box, "itemDialogPrice", at({0.5f, 0}, {0, 330}, {600, 100}));
    auto* forText = inkText(price, "itemDialogFor", at({0.5f, 0.5f}, {-130, 0}, {320, 90}), "Unlock for", 52);
    forText->align = eng::Text::HAlign::Right;
    icon(price, "itemDialogDiamond", at({0.5f, 0.5f}, {80, 0}, {84, 84}), ui.icons.diamond);
    // Kept in itemsAndQuests() so the figure can be changed after building; economyState() reports
    // its text too. Left alignment keeps the figure beside the diamond whatever its number of
    // digits.
    itemsAndQuests().costText =
        label(price, "costText", at({0.5f, 0.5f}, {200, 0}, {140, 90}), std::to_string(kItemPrice), 64);
    itemsAndQuests().costText->align = eng::Text::HAlign::Left;
    textButton(d.box, "itemDialogUnlock", at({0.5f, 0}, {0, 90}, {560, 180}, {0.5f, 0}), ui,
               art::UiArt::kGreen, "Unlock", "Unlock", std::nullopt, 72);
    // As in the other dialogs here, finish() comes after the contents are added, and only then is
    // the root switched off to wait for its opening.
    d.finish();
    d.root->setActive(false);
    itemsAndQuests().itemDialog = d.root;
}

// One dialog per quest: the item it wins and how.
void questDialogs(const EconomyValues& ev, const art::UiArt& ui, eng::GameObject* canvas) {
    for (size_t q = 0; q < ev.quests.size(); ++q) {
        const auto& m = ev.quests[q];
        // Object names count from 1 while the list counts from 0: the quest at index 0 is
        // "questDialog1". The reward panels' names count from 0.
        std::string n = std::to_string(q + 1);
        Dialog qd = dialog(canvas, "questDialog" + n, ui, {860, 1000}, m.title, {"closeQuestDialogs"});
        closeButton(qd.box, "questDialog" + n + "Close", ui, "closeQuestDialogs");
        rays(qd.box, "questRays" + n, at({0.5f, 1}, {0, -330}, {560, 560}), ui, 12);
        // Only the view's icon is set here; the name stays at its default, as the quest's own
        // title heads the card.
        auto* qview = qd.root->addComponent<ItemDialogView>();
        qview->icon = icon(qd.box, "questIcon" + n, at({0.5f, 1}, {0, -190}, {280, 280}, {0.5f, 1}), nullptr);
        // At the picture's lower right, above the text.
        icon(qd.box, "questBadge" + n, at({0.5f, 1}, {150, -330}, {110, 110}, {0.5f, 1}),
             m.goal == 4 ? ui.icons.skull : ui.icons.trophy);
        // The goal's number is written into the text now, so a goal changed later would not show
        // until the dialogs are built again.
        auto* text = inkText(qd.box, "questText" + n, at({0.5f, 0}, {0, 300}, {720, 260}, {0.5f, 0}),
                             withNumber(m.text, goalNumber(m.goal)), 54);
        text->valign = eng::Text::VAlign::Middle;
        textButton(qd.box, "questOk" + n, at({0.5f, 0}, {0, 90}, {460, 170}, {0.5f, 0}), ui,
                   art::UiArt::kBlue, "OK", "closeQuestDialogs", std::nullopt, 72);
        qd.finish();
        qd.root->setActive(false);
        // Added in the order of ev.quests, so an index means the same quest in both lists.
        itemsAndQuests().questDialogs.push_back(qd.root);
    }
}

// One panel per reward goal: the items it gave.
void rewardPanels(const EconomyValues& ev, const GameAssets& a, eng::GameObject* canvas) {
    const auto& ui = a.ui;
    for (size_t r = 0; r < ev.rewardPanels.size(); ++r) {
        const auto& m = ev.rewardPanels[r];
        std::string n = std::to_string(r);
        // The panel's index goes with the close operation, here and on the "Great!" button, so the
        // one operation can tell which panel to close.
        Dialog d = dialog(canvas, "rewardPanel" + n, ui, {880, 1040}, m.title, {"closeRewardPanel", int(r)});
        rays(d.box, "rewardRays" + n, at({0.5f, 1}, {0, -340}, {700, 700}), ui, 16);
        std::vector<std::string> refs;
        // Panels 0 to 3 show the one reward item at their own index. A later panel shows items 4,
        // 5 and 6 together, as far as the list has them.
        if (r < 4) {
            if (r < ev.rewardItems.size()) refs.push_back(ev.rewardItems[r]);
        } else {
            for (size_t k = 4; k < 7 && k < ev.rewardItems.size(); ++k) refs.push_back(ev.rewardItems[k]);
        }
        float size = refs.size() > 1 ? 220 : 300;
        for (size_t k = 0; k < refs.size(); ++k) {
            // Centres the row, 240 apart: one icon lands at 0, two at -120 and 120, three at -240,
            // 0 and 240. At 220 wide, three icons leave gaps of 20 and span 700 of the card's 880.
            // With no items the loop never runs, so size() - 1 is not taken from zero here.
            float x = (float(k) - float(refs.size() - 1) / 2) * 240;
            icon(d.box, "rewardIcon" + n + "_" + std::to_string(k), at({0.5f, 1}, {x, -340}, {size, size}),
                 itemIcon(a, refs[k]));
        }
        auto* text = inkText(d.box, "rewardText" + n, at({0.5f, 0}, {0, 300}, {740, 280}, {0.5f, 0}),
                             withNumber(m.text, goalNumber(m.goal)), 56);
        text->valign = eng::Text::VAlign::Middle;
        textButton(d.box, "rewardOk" + n, at({0.5f, 0}, {0, 90}, {520, 180}, {0.5f, 0}), ui,
                   art::UiArt::kGreen, "Great!", "closeRewardPanel", int(r), 72);
        d.finish();
        // They open on the idle screen, as the next run is prepared, with no run to hold.
        d.root->getComponent<ModalLayer>()->holdsRun = false;
        d.root->setActive(false);
        itemsAndQuests().rewardPanels.push_back(d.root);
    }
}

// The offer of diamonds for a rewarded ad.
void diamondsPanel(const art::UiArt& ui, eng::GameObject* canvas) {
    Dialog d = dialog(canvas, "diamondsPanel", ui, {860, 940}, "Diamonds", {"closeDiamondsPanel"});
    closeButton(d.box, "diamondsPanelClose", ui, "closeDiamondsPanel");
    rays(d.box, "diamondsRays", at({0.5f, 1}, {0, -320}, {560, 560}), ui, 14);
    icon(d.box, "diamondsIcon", at({0.5f, 1}, {0, -190}, {260, 260}, {0.5f, 1}), ui.icons.diamond);
    auto* text = inkText(
        d.box, "diamondsText", at({0.5f, 0}, {0, 300}, {720, 200}, {0.5f, 0}),
        "Not enough diamonds? Watch a short video and get " + std::to_string(kAdDiamonds) + " of them.", 52);
    text->valign = eng::Text::VAlign::Middle;
    // Put together from uiButton instead of textButton, since its face holds a video icon, the
    // amount and a diamond side by side. The amount comes from kAdDiamonds, like the one in the
    // text above, so the two agree.
    auto* b =
        uiButton(d.box, "diamondsAd", at({0.5f, 0}, {0, 90}, {560, 180}, {0.5f, 0}),
                 sliced(ui.buttons[art::UiArt::kGreen], art::UiArt::kButtonBorder), "ShowRewardedAdCoins");
    icon(b->gameObject(), "diamondsAdIcon", at({0.5f, 0.5f}, {-150, 4}, {110, 110}), ui.icons.videoAd);
    label(b->gameObject(), "diamondsAdLabel", at({0.5f, 0.5f}, {30, 4}, {200, 100}),
          "+" + std::to_string(kAdDiamonds), 76);
    icon(b->gameObject(), "diamondsAdDiamond", at({0.5f, 0.5f}, {170, 4}, {90, 90}), ui.icons.diamond);
    d.finish();
    d.root->setActive(false);
    wallet().diamondsPanel = d.root;
}

}  // namespace

// The order matters: the hero's sprites are made first because buildShop takes them, and the
// shop's entries are needed at the end to look up the goals' rewards. Panels go on the canvas that
// buildRunUi returned.
void buildEconomy(eng::Scene& s, const SceneValues& v, const GameAssets& a, eng::GameObject* canvas) {
    const EconomyValues& ev = v.economy;
    skins().colors = ev.skinColors;
    // The wallet counters sit on dark plates made for white figures, so no text changes
    // colour with the shop.
    shop().valueTexts.clear();

    auto onHero = heroItems(s, ev, a);
    sceneryButtons(a, canvas);
    const ShopItems items = buildShop(ev, a, canvas, onHero);
    // At most two chests are built, even if the values list more.
    for (size_t c = 0; c < ev.chests.size() && c < 2; ++c) buildChest(c, ev, a, canvas);
    itemDialog(a.ui, canvas);
    questDialogs(ev, a.ui, canvas);
    rewardPanels(ev, a, canvas);
    diamondsPanel(a.ui, canvas);

    // The goals' rewards, found by id among the entries.
    FallAndGameOver& fall = fallAndGameOver();
    // Emptied first, so building the scene again does not add the same rewards twice.
    fall.rewardItems.clear();
    // The ids form the outer loop, so the rewards keep the order of ev.rewardItems and not that of
    // the shop. An id that matches no item adds nothing, and the entries after it move up one
    // place.
    for (const auto& id : ev.rewardItems)
        for (size_t t = 0; t < ev.itemTypes.size() && t < items.size(); ++t)
            for (size_t i = 0; i < ev.itemTypes[t].items.size() && i < items[t].size(); ++i)
                if (ev.itemTypes[t].items[i].id == id) fall.rewardItems.push_back(items[t][i]);
}

// Mixes saved values from the store with what the live objects show, so a test of the state can
// compare the two. It changes nothing itself.
nlohmann::json economyState() {
    Wallet& purse = wallet();
    auto& st = eng::store();
    nlohmann::json g = nlohmann::json::object();
    g["wallet"] = {{"money", st.getInt(keys::money)}, {"diamonds", st.getInt(keys::diamonds)}};
    // "equipped" is the saved choice and "applied" the skin in use now; they are read from
    // different places and can differ.
    g["skin"] = {{"equipped", st.getInt(keys::equipedSkin)}, {"applied", skins().skin}};
    nlohmann::json worn = nlohmann::json::array();
    // One number per slot, with -1 for an empty one, so the positions stay fixed.
    for (item* it : item::currentItems) worn.push_back(it ? it->itemIndex : -1);
    g["items"] = {{"worn", worn}, {"drillSound", soundName(itemsAndQuests().drillSound)}};
    // Stays -1 while the shop is closed: a page counts only if the shop panel around it is shown
    // as well.
    int page = -1;
    for (size_t i = 0; i < shop().shopPanels.size(); ++i)
        if (isShown(shop().shopPanels[i]) && isShown(shop().shopPanel)) page = int(i);
    g["shop"] = {
        {"storedPage", st.getInt(keys::shopPanel)}, {"shownPage", page}, {"allSet", itemsAndQuests().allSet}};
    g["chests"] = chestsState();
    nlohmann::json dialogs = nlohmann::json::object();
    nlohmann::json quests = nlohmann::json::array(), rewards = nlohmann::json::array();
    for (auto* q : itemsAndQuests().questDialogs) quests.push_back(isShown(q));
    for (auto* r : itemsAndQuests().rewardPanels) rewards.push_back(isShown(r));
    dialogs["questDialogs"] = quests;
    dialogs["rewardPanels"] = rewards;
    dialogs["itemCost"] = itemsAndQuests().itemCost;
    // This key and the two wallet texts below appear only when their text object exists, so a
    // reader has to allow for their absence. Of the wallet's counters only the first of each kind
    // is reported.
    if (itemsAndQuests().costText) dialogs["costText"] = itemsAndQuests().costText->text();
    if (!purse.moneyTexts.empty() && purse.moneyTexts[0]) dialogs["moneyText"] = purse.moneyTexts[0]->text();
    if (!purse.diamondTexts.empty() && purse.diamondTexts[0])
        dialogs["diamondText"] = purse.diamondTexts[0]->text();
    g["economyPanels"] = dialogs;
    return g;
}

// The economy's operations that controls call by name are the chests'; the controller's
// wallet, shop and item operations are registered with the others.
void registerEconomyBindings() { registerChestBindings(); }

}  // namespace content
