/*
 * Reads the ad settings from a JSON file and checks the network numbers, gathering faults in the
 * JsonReader so that the result is decided once, at the end; an unreadable file returns before
 * that.
 */
#include "content/ads_settings.h"

#include <fstream>
#include <sstream>

#include "content/json_reader.h"

namespace content {

// On false, `out` may already be partly overwritten.
bool loadAdsSettings(const std::string& path, AdsSettings& out, std::string& error) {
    nlohmann::json root;
    if (!loadJsonFile(path, root, error)) return false;
    JsonReader in(root, path);
    out.saveTovik = in.str("units.saveTovik");
    out.replaceBuilding = in.str("units.replaceBuilding");
    out.coins = in.str("units.coins");
    out.skin = in.str("units.skin");
    out.testUnit = in.str("testUnit");
    out.keyword = in.str("keyword");
    auto& n = out.network;
    n.initDelay = in.num("network.initDelay");
    n.loadDelay = in.num("network.loadDelay");
    n.noFillRate = in.num("network.noFillRate");
    n.failToShow = in.boolean("network.failToShow");
    n.adSeconds = in.num("network.adSeconds");
    n.rewardType = in.str("network.rewardType");
    n.rewardAmount = in.num("network.rewardAmount");
    if (in.ok() && (n.noFillRate < 0 || n.noFillRate > 1))
        in.fail("network.noFillRate", "must be between 0 and 1");
    // Asking ok() again means a rate already refused is not followed by a second message. Delays
    // of 0 pass, an ad length of 0 does not.
    if (in.ok() && (n.loadDelay < 0 || n.adSeconds <= 0 || n.initDelay < 0))
        in.fail("network", "delays must not be negative and an ad must last");
    if (!in.ok()) {
        error = joinErrors(in.errors());
        return false;
    }
    return true;
}

}  // namespace content
