#pragma once
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/texture.h"

// A roof template's rooftop details: the roof is cut from its style's roof texture, and
// this swaps in the same cut of one of that style's variants (another water tank, other
// antennas), so that neighbours differ. The cornice is the same in every variant.
class RoofVariant : public eng::Behaviour<RoofVariant> {
public:
    std::vector<std::pair<const eng::Texture*, eng::TexturePtr>> swaps;  // style roof -> variant
    bool ticks() const override { return true; }
    void start() override;
};
