// libFuzzer target for the city save file reader: any bytes must give a city or a
// reason, never a crash, a hang or a runaway allocation; a city it gives must hold
// the invariants the city view relies on.
#include "saved/nrbf_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kStyles = 5;
    const CityReadResult r = readCity(data, size, kStyles);
    if (!r.ok()) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    for (size_t k = 0; k < r.city->size(); ++k) {
        const BuildingPtr& b = (*r.city)[k];
        if (!b) continue;
        if (b->pos != static_cast<int32_t>(k) || b->style < 0 || b->style >= kStyles || !b->blocks ||
            b->blocks->items.empty())
            std::abort();
        for (const BuildingFloor& f : b->blocks->items)
            if (!std::isfinite(f.size) || !std::isfinite(f.pos)) std::abort();
    }
    return 0;
}
