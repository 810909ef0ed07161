#pragma once
#include "platform/component.h"

// Created after every item entry: if the items' start-up pass found a slot it could not
// fill (a damaged store), the shop that the start-up opened for it is closed anyway.
class ShopStartGuard : public eng::Behaviour<ShopStartGuard> {
public:
    bool ticks() const override { return true; }
    void start() override;
};
