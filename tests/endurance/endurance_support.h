#pragma once
// Shared by the endurance tests: how much to do, less under AddressSanitizer (several times
// slower) where a test would otherwise take more than a few minutes.

#if defined(__SANITIZE_ADDRESS__)
#define TOVIK_ENDURANCE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIK_ENDURANCE_ASAN 1
#endif
#endif

#include <string>

#include "saved/building.h"

namespace endurance {

#ifdef TOVIK_ENDURANCE_ASAN
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// Scales a count down under the sanitizer.
constexpr int scaled(int normal, int sanitized) { return kSanitized ? sanitized : normal; }

inline bool sameBuilding(const BuildingPtr& a, const BuildingPtr& b) {
    if (!a || !b) return !a && !b;
    if (a->pos != b->pos || a->style != b->style) return false;
    if (!a->blocks || !b->blocks) return !a->blocks && !b->blocks;
    return a->blocks->items == b->blocks->items;
}

inline bool sameCity(const City& a, const City& b) {
    for (int i = 0; i < kCityLots; ++i)
        if (!sameBuilding(a[size_t(i)], b[size_t(i)])) return false;
    return true;
}

inline std::string describe(const City& c) {
    std::string s;
    for (int i = 0; i < kCityLots; ++i) {
        const BuildingPtr& b = c[size_t(i)];
        s += " [" + std::to_string(i) + ": ";
        s += b ? std::to_string(b->blocks ? b->blocks->size() : 0) + " floors, style " +
                     std::to_string(b->style)
               : std::string("empty");
        s += "]";
    }
    return s;
}

}  // namespace endurance
