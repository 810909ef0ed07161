/*
 * Checks the entry's stored state each frame but rewrites the marks and the text only when it has
 * changed. Enabling the card resets the remembered state, so the next update redraws it.
 */
#include "economy/item_badges.h"

#include "economy/item.h"
#include "economy/prices.h"
#include "ui/shown.h"

void ItemBadges::update() {
    if (!entry) return;
    int s = entry->state();
    if (s == last_) return;
    last_ = s;
    setShown(lock, s == 0);
    setShown(tick, s == 2);
    setShown(diamond, s == 0 && entry->questNumber == 0);
    if (!status) return;
    if (s == 0)
        status->setText(entry->questNumber > 0 ? "Quest" : std::to_string(itemPrice(entry->legendary)));
    else if (s == 1)
        status->setText("Wear");
    else if (s == 2)
        status->setText(entry->itemType == item::kHat ? "Take off" : "Worn");
    else
        status->setText("");
}
