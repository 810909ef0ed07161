#pragma once
#include <string>

#include "platform/ad_network.h"

namespace content {

// The ad settings file (assets/ads.json): unit ids, the test unit, the request keyword and
// how the game's ad network behaves.
struct AdsSettings {
    std::string saveTovik, replaceBuilding, coins, skin;
    std::string testUnit;
    std::string keyword;
    eng::ads::NetworkSettings network;
};

bool loadAdsSettings(const std::string& path, AdsSettings& out, std::string& error);

}  // namespace content
