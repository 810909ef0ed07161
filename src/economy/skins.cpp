// The hero's skins: putting the worn one on the hero, and the ad that earns the ad skin.
#include "economy/skins.h"

#include <climits>

#include "economy/shop_item.h"
#include "platform/key_value_store.h"
#include "run/run_phase.h"
#include "saved/keys.h"

void Skins::changeSkin() {
    int stored = eng::store().getInt(keys::equipedSkin);
    // A stored skin number the game never wrote, or one that no skin has now, falls back to skin 0.
    const bool known = stored >= 0 && stored < int(skinY.size()) && stored < int(skinSprites.size()) &&
                       skinSprites[size_t(stored)];
    skin = known ? stored : 0;
    if (spriteRenderer && skin < int(skinSprites.size()))
        spriteRenderer->setSprite(skinSprites[size_t(skin)]);
    if (skins().animator && skin < int(skinStateNames.size()))
        skins().animator->play(skinStateNames[size_t(skin)]);
    if (!runPhase().started) runPhase().placeHeroForSkin();
}

void Skins::skinReward() {
    auto& st = eng::store();
    const int adsWatched = st.getInt(keys::skinUnlock);
    if (adsWatched < INT_MAX) st.setInt(keys::skinUnlock, adsWatched + 1);
    // The ad skin's entry shows the new count (and the equip action once it is earned).
    shopItem::refreshAll();
}
