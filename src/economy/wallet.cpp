// The wallet: coins and diamonds in the store, the texts that show them, the diamonds offer.
#include "economy/wallet.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_view.h"
#include "economy/prices.h"
#include "economy/shop.h"
#include "platform/key_value_store.h"
#include "run/fall_and_game_over.h"
#include "run/run_phase.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace {
// Balances wrap like the 32-bit integers they are stored as; the wrap is explicit here
// because signed overflow is undefined in C++.
int32_t wrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
}  // namespace

std::string Wallet::WriteAmount(int amount) { return std::to_string(amount); }

void Wallet::changeMoney(int amount) {
    auto& st = eng::store();
    st.setInt(keys::money, wrappingAdd(st.getInt(keys::money), amount));
    for (auto* t : moneyTexts)
        if (t) t->setText(WriteAmount(st.getInt(keys::money)));
}

void Wallet::changeDiamonds(int amount) {
    auto& st = eng::store();
    st.setInt(keys::diamonds, wrappingAdd(st.getInt(keys::diamonds), amount));
    for (auto* t : diamondTexts)
        if (t) t->setText(WriteAmount(st.getInt(keys::diamonds)));
    SoundMaker::play(Sound::money);
}

void Wallet::addCoins() {
    SoundMaker::play(Sound::money);
    changeMoney(500);
}

void Wallet::addDiamonds() {
    changeDiamonds(kAdDiamonds);
    closeDiamondsPanel();
}

void Wallet::openDiamondsPanel() {
    RunPhase& run = runPhase();
    if (!run.started || cityView().cityPanelShown() || shop().shopPanelShown() ||
        fallAndGameOver().gameOverPanelShown()) {
        setShown(diamondsPanel, true);
        SoundMaker::play(Sound::click);
    }
}

void Wallet::closeDiamondsPanel() {
    setShown(diamondsPanel, false);
    SoundMaker::play(Sound::click);
}
