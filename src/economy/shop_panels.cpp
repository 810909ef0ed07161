// The shop's pages and tabs, the scenery switches, and hiding the main buttons under a
// full-screen panel.
#include <cstdint>

#include "audio/menus.h"
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/height_readout.h"
#include "run/run_phase.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace {
void colourAll(const std::vector<eng::Text*>& texts, eng::Color c) {
    for (auto* t : texts)
        if (t) t->color = c;
}
}  // namespace

bool Shop::shopPanelShown() const { return isShown(shopPanel); }

void Shop::openShopPanel() {
    SoundMaker::play(Sound::click);
    openPanel(eng::store().getInt(keys::shopPanel));
    setShown(shopPanel, true);
    colourAll(valueTexts, eng::Color::white());
    setShown(menus().logo, false);
    setShown(itemsAndQuests().itemDialog, false);
}

void Shop::openPanel(int panelNum) {
    if (shopPanels.empty()) return;
    if (panelNum < 0 || panelNum >= int(shopPanels.size())) {
        // A stored page the game never wrote (a damaged store): the first page instead.
        eng::logLine("shop page " + std::to_string(panelNum) + " does not exist; showing page 0");
        panelNum = 0;
    }
    eng::store().setInt(keys::shopPanel, panelNum);
    for (size_t i = 0; i < shopPanels.size(); ++i) {
        setShown(shopPanels[i], false);
        if (i < shopPanelBtnImages.size() && shopPanelBtnImages[i]) shopPanelBtnImages[i]->color = normal;
    }
    setShown(shopPanels[size_t(panelNum)], true);
    if (size_t(panelNum) < shopPanelBtnImages.size() && shopPanelBtnImages[size_t(panelNum)])
        shopPanelBtnImages[size_t(panelNum)]->color = selected;
}

void Shop::closeShopPanel(bool click) {
    if (click) SoundMaker::play(Sound::click);
    setShown(shopPanel, false);
    std::string money = wallet().WriteAmount(eng::store().getInt(keys::money));
    for (auto* t : wallet().moneyTexts)
        if (t) t->setText(money);
    colourAll(valueTexts, eng::Color::black());
    // Not over the city view, when the shop was opened from there.
    if (!runPhase().firstStart && !cityView().cityPanelShown()) setShown(menus().logo, true);
}

void Shop::SwitchBackground() {
    if (backgrounds.empty()) {
        eng::logLine("SwitchBackground: the scene has no backgrounds");
        return;
    }
    auto& st = eng::store();
    // "background" holds the number of the background chosen last; the next one in the
    // scene's order follows it. A number no background has (never written by the game) is
    // taken as a place in that order, the remainder non-negative and in 64 bits so that +1
    // cannot overflow.
    const int32_t stored = st.getInt(keys::background);
    const int64_t count = int64_t(backgrounds.size());
    int64_t at = stored;
    for (size_t i = 0; i < backgroundNumbers.size(); ++i)
        if (backgroundNumbers[i] == stored) at = int64_t(i);
    const size_t next = size_t(((at + 1) % count + count) % count);
    st.setInt(keys::background, next < backgroundNumbers.size() ? backgroundNumbers[next] : int32_t(next));
    for (auto* b : backgrounds) setShown(b, false);
    setShown(backgrounds[next], true);
}

// Each silhouette set flips its own visibility. The scene's two sets start in opposite
// states, so every switch swaps the near and the far skyline.
void Shop::SwitchBuildings() {
    for (auto* b : backgroundBuildings)
        if (b) b->setActive(!b->activeSelf());
}

void Shop::hideButtons() {
    Menus& menu = menus();
    setShown(menu.logo, false);
    if (heightReadout().countText) setShown(heightReadout().countText->gameObject(), false);
    setShown(menu.shopBtn, false);
    setShown(menu.cityBtn, false);
    for (auto* b : menu.chestButtons) setShown(b, false);
}

void Shop::RevealButtons() {
    Menus& menu = menus();
    setShown(menu.shopBtn, true);
    setShown(menu.cityBtn, true);
    for (auto* b : menu.chestButtons) setShown(b, true);
    menu.showLogoOrCounter();
}
