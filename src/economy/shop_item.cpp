// The skin entries of the shop: what each button offers, buying and wearing a skin.
#include "economy/shop_item.h"

#include <algorithm>
#include <cstdint>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "economy/coin_animator.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "platform/bindings.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "saved/keys.h"
#include "ui/shown.h"

std::vector<shopItem*>& shopItem::entries() {
    static std::vector<shopItem*> list;
    return list;
}

void shopItem::awake() { entries().push_back(this); }

void shopItem::onDestroy() {
    auto& l = entries();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// The entry is shown whenever the skin page is: that is when its button is brought up to date.
void shopItem::onEnable() { setButton(); }

void shopItem::start() { previewRestart(curSprite, animcounter, skinImage, sprites); }

void shopItem::update() {
    previewStep(animFrames, curSprite, animcounter, skinImage, sprites, eng::Time::deltaTime());
}

void shopItem::refreshAll() {
    // setButton never adds or removes entries, but copy in case a listener does.
    std::vector<shopItem*> list = entries();
    for (shopItem* s : list) s->setButton();
}

void shopItem::setColor(int index) {
    if (!buttonimg || index >= int(skins().colors.size())) return;
    buttonimg->color = skins().colors[size_t(index)];
}

void shopItem::setButton() {
    auto& st = eng::store();
    const std::string key = keys::skinOwned(skinNum);
    if (button) button->removeAllListeners();
    setColor(0);
    for (eng::GameObject* label : buttonTexts) setShown(label, false);

    if (skinNum == kDeathsSkin && st.getInt(key) == 0) {
        int deaths = st.getInt(keys::deathsN);
        if (progressText) progressText->setText(std::to_string(deaths) + "/" + std::to_string(price));
        if (deaths >= price) st.setInt(key, 1);
    }
    if (skinNum == kAdSkin && st.getInt(key) == 0) {
        int ads = st.getInt(keys::skinUnlock);
        if (progressText) progressText->setText(std::to_string(ads) + "/" + std::to_string(price));
        if (ads < price) {
            if (button) {
                button->addListener([] { SoundMaker::play(Sound::click); });
                // The ads script registers the real operation; until then nothing is shown.
                button->addListener([] { eng::Bindings::invoke("ShowRewardedAdSkin", std::nullopt); });
            }
        } else {
            st.setInt(key, 1);
        }
    }

    if (st.getInt(key) != 0) {
        if (st.getInt(keys::equipedSkin) == skinNum) {
            setShown(buttonTexts[2], true);
            return;
        }
        if (button) {
            button->addListener([] { SoundMaker::play(Sound::click); });
            button->addListener([this] { EquipSkin(); });
        }
        setColor(3);
        setShown(buttonTexts[1], true);
        return;
    }

    setShown(buttonTexts[0], true);
    if (skinNum == kDeathsSkin || skinNum == kAdSkin) {
        if (skinNum == kAdSkin) setColor(3);
        return;
    }
    if (st.getInt(keys::money) >= price) {
        if (button) {
            button->addListener([] { SoundMaker::play(Sound::money); });
            button->addListener([this] { buySkin(); });
        }
        setColor(1);
    } else {
        setColor(2);
    }
}

void shopItem::buySkin() {
    auto& st = eng::store();
    // The button was offered while the balance sufficed; it is not tested again, and the
    // subtraction wraps like the 32-bit value it is.
    st.setInt(keys::money, int32_t(uint32_t(st.getInt(keys::money)) - uint32_t(price)));
    st.setInt(keys::skinOwned(skinNum), 1);
    EquipSkin();
}

void shopItem::EquipSkin() {
    eng::store().setInt(keys::equipedSkin, skinNum);
    shop().openShopPanel();
    skins().changeSkin();
    refreshAll();
}
