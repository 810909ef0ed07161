// The wearable items: their shop entries, wearing and taking off, unlocking, the item and
// quest dialogs, and the reward panels of the goals reached in a run.
#include <algorithm>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "economy/item.h"
#include "economy/items_and_quests.h"
#include "economy/prices.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "platform/expect.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "saved/keys.h"
#include "ui/shown.h"

std::array<item*, item::kTypes> item::currentItems{};

// Defined here because the header only declares Sound; its enumerators need audio/sound.h.
item::item() : drillSound(Sound::NormalHit) {}

ItemsAndQuests::ItemsAndQuests() : drillSound(Sound::NormalHit) {}

int item::itemNumber() const { return keys::itemNumber(itemType, itemIndex); }
int item::state() const { return eng::store().getInt(keys::itemState(itemNumber())); }

void item::playClickSound() { SoundMaker::play(Sound::click); }
void item::playChangeSound() { SoundMaker::play(Sound::popUp); }

// A chest writes a won prize's state straight to the store, so the entry rebuilds itself from
// there whenever it is enabled.
void item::onEnable() { setItem(); }

void item::onDisable() {
    // Unlock() returns at once unless the state is 0, so repeating this at every disable changes
    // nothing more.
    if (unlocked) Unlock();
}

// The slots are static and outlive the entries; a pointer left behind would have Equip() call
// Unequip() on a destroyed item.
void item::onDestroy() {
    for (auto& slot : currentItems)
        if (slot == this) slot = nullptr;
}

void item::start() {
    auto& st = eng::store();
    // Puts on the starting item of a type while it is still locked, for example number 200 for
    // type 2. Once its state is 1 or 2 this is skipped, so a starting item the player has replaced
    // isn't put back on.
    if (itemIndex == 0 && st.getInt(keys::itemState(100 * itemType)) == 0) Equip();
    setItem();
    if (itemsAndQuests().allSet) return;
    bool filled = true;
    // The hat slot may be empty while the hat is taken off.
    for (int type = 0; type < kTypes; ++type)
        if (!currentItems[size_t(type)] && !(type == kHat && st.getInt(keys::noHat) == 1)) filled = false;
    // Entries start one after another, each recording itself if worn. The one that completes the
    // slots gets here, and allSet makes later starts return above.
    if (filled) {
        shop().closeShopPanel(false);
        itemsAndQuests().allSet = true;
    }
}

// Rebuilds the entry from its stored state: first back to a neutral look with no listeners, then
// what the state adds. Without removing the listeners, a press would also run the actions of
// earlier states, since this is called after each change. It doesn't hide the worn pictures;
// Unequip() does that.
void item::setItem() {
    if (itemButton) itemButton->removeAllListeners();
    if (itemImage) itemImage->color = eng::Color::white();
    if (shopBackground) shopBackground->color = normalBackgroundColor;
    switch (state()) {
        case 0:
            if (itemButton) itemButton->addListener([this] { openPopUp(); });
            if (itemImage) itemImage->color = hiddenColor;
            // Quiet during the set-up pass of every start, which would say it for each locked item.
            if (itemsAndQuests().allSet) eng::logLine("hidden");
            break;
        case 1:
            if (itemButton) {
                itemButton->addListener([this] { Equip(); });
                itemButton->addListener([this] { playChangeSound(); });
            }
            break;
        case 2:
            if (realItem) realItem->setEnabled(true);
            setShown(shopItem, true);
            if (shopBackground) shopBackground->color = selectedBackgroundColor;
            if (hasSlot()) currentItems[size_t(itemType)] = this;
            if (itemType == 0) itemsAndQuests().drillSound = drillSound;
            // Of the worn items only the hat gets a button action; the other types leave their
            // slot only when another item replaces them.
            if (itemType == kHat && itemButton) itemButton->addListener([this] { takeOffHat(); });
            break;
        default:
            // A value the game never writes: the entry stays as the reset above left it.
            break;
    }
}

void item::Equip() {
    auto& st = eng::store();
    if (itemType == kHat) {
        // Re-wearing the hat that was just taken off: it is still recorded in the slot.
        if (currentItems[kHat] == this) {
            st.setInt(keys::noHat, 1);
            currentItems[kHat] = nullptr;
        } else {
            st.setInt(keys::noHat, 0);
        }
    }
    st.setInt(keys::itemState(itemNumber()), 2);
    if (hasSlot()) {
        // The slot still holds the previous item here, which is how it is found and returned to
        // state 1. The setItem() below then records this one, so the order matters.
        item* worn = currentItems[size_t(itemType)];
        if (worn && worn != this) worn->Unequip();
    }
    if (itemType == 0) itemsAndQuests().drillSound = drillSound;
    setItem();
}

// Leaves the item owned and doesn't touch currentItems; in a swap Equip() refills the slot right
// after.
void item::Unequip() {
    eng::store().setInt(keys::itemState(itemNumber()), 1);
    if (realItem) realItem->setEnabled(false);
    setShown(shopItem, false);
    setItem();
}

void item::takeOffHat() {
    Unequip();
    // Tells start() that an empty hat slot is intended, so that it doesn't keep the set-up from
    // completing.
    eng::store().setInt(keys::noHat, 1);
    SoundMaker::play(Sound::popUp);
}

void item::Unlock() {
    // Without this check a worn item would drop from 2 to 1.
    if (state() != 0) return;
    eng::store().setInt(keys::itemState(itemNumber()), 1);
    setItem();
}

void item::Lock() { eng::store().setInt(keys::itemState(itemNumber()), 0); }

void item::openPopUp() {
    ItemsAndQuests& quests = itemsAndQuests();
    SoundMaker::play(Sound::click);
    quests.lockedItem = this;
    // Kept for ItemsAndQuests::Unlock(), which tests and charges this amount: 30 for a legendary
    // item, otherwise 10.
    quests.itemCost = itemPrice(legendary);
    if (questNumber == 0) {
        setShown(quests.itemDialog, true);
    } else if (questNumber > 0) {
        // Quest numbers count from 1 and the list from 0, so quest 1 opens dialog 0.
        if (TOVIK_EXPECT_INDEX(questNumber - 1, quests.questDialogs.size(),
                               "item " + std::to_string(itemNumber()) + ": quest dialog"))
            setShown(quests.questDialogs[size_t(questNumber - 1)], true);
    }
    if (quests.costText) quests.costText->setText(std::to_string(itemPrice(legendary)));
}

void ItemsAndQuests::Unlock() {
    if (!lockedItem) {
        eng::logLine("Unlock: no item chosen");
        return;
    }
    // Having exactly the price is enough. With less, the diamonds panel opens, nothing is charged,
    // and lockedItem and itemCost stay set.
    if (eng::store().getInt(keys::diamonds) < itemCost) {
        wallet().openDiamondsPanel();
        return;
    }
    wallet().changeDiamonds(-itemCost);
    // The item becomes owned, not worn; its button now puts it on.
    lockedItem->Unlock();
    SoundMaker::play(lockedItem->legendary ? Sound::ChestOpenLegendary : Sound::ChestOpenNormal);
    setShown(itemDialog, false);
}

void ItemsAndQuests::closeItemDialog() { setShown(itemDialog, false); }

void ItemsAndQuests::closeQuestDialogs() {
    for (auto* d : questDialogs) setShown(d, false);
    SoundMaker::play(Sound::click);
}

void ItemsAndQuests::openRewardPanel(int ind) {
    SoundMaker::play(Sound::ChestOpenLegendary);
    // Hiding all panels first leaves at most one showing, and none if the index is out of range.
    for (auto* p : rewardPanels) setShown(p, false);
    if (TOVIK_EXPECT_INDEX(ind, rewardPanels.size(), "reward panel"))
        setShown(rewardPanels[size_t(ind)], true);
}

void ItemsAndQuests::closeRewardPanel(int ind) {
    if (TOVIK_EXPECT_INDEX(ind, rewardPanels.size(), "reward panel"))
        setShown(rewardPanels[size_t(ind)], false);
    SoundMaker::play(Sound::click);
}
