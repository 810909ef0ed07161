// The shop's pages and tabs, the scenery switches, and hiding the main buttons under a
// full-screen panel.
#include <cstdint>

#include "audio/sound_maker.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace {
void colourAll(const std::vector<eng::Text*>& texts, eng::Color c) {
    for (auto* t : texts)
        if (t) t->color = c;
}
}  // namespace

void PlayerManager::openShopPanel() {
    SoundMaker::play(Sound::click);
    openPanel(eng::store().getInt(keys::shopPanel));
    setShown(shopPanel, true);
    colourAll(valueTexts, eng::Color::white());
    setShown(logo, false);
    setShown(itemDialog, false);
}

void PlayerManager::openPanel(int panelNum) {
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

void PlayerManager::closeShopPanel(bool click) {
    if (click) SoundMaker::play(Sound::click);
    setShown(shopPanel, false);
    std::string money = WriteAmount(eng::store().getInt(keys::money));
    for (auto* t : moneyTexts)
        if (t) t->setText(money);
    colourAll(valueTexts, eng::Color::black());
    // Not over the city view, when the shop was opened from there.
    if (!firstStart && !cityPanelShown()) setShown(logo, true);
}

void PlayerManager::SwitchBackground() {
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
void PlayerManager::SwitchBuildings() {
    for (auto* b : backgroundBuildings)
        if (b) b->setActive(!b->activeSelf());
}

void PlayerManager::hideButtons() {
    setShown(logo, false);
    if (countText) setShown(countText->gameObject(), false);
    setShown(shopBtn, false);
    setShown(cityBtn, false);
    for (auto* b : chestButtons) setShown(b, false);
}

void PlayerManager::RevealButtons() {
    setShown(shopBtn, true);
    setShown(cityBtn, true);
    for (auto* b : chestButtons) setShown(b, true);
    showLogoOrCounter();
}
