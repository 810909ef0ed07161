#pragma once
#include <climits>

#include "platform/ui.h"

class item;

// The marks of an item card that follow its stored state: a lock while locked, a tick
// while worn, and the line under the picture (its price, "Quest", "Wear" or "Worn").
class ItemBadges : public eng::Behaviour<ItemBadges> {
public:
    item* entry = nullptr;
    eng::GameObject* lock = nullptr;
    eng::GameObject* tick = nullptr;
    eng::GameObject* diamond = nullptr;
    eng::Text* status = nullptr;
    bool ticks() const override { return true; }
    void onEnable() override { last_ = INT_MIN; }
    void update() override;

private:
    int last_ = INT_MIN;
};
