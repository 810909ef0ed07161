#pragma once
// The game controller's part for the wallet: coins, diamonds and their texts. Its operations are defined in
// economy/wallet.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header
// and reaches it through wallet().
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui.h"

struct Wallet {
    // The balances live in the store under "money" and "diamonds"; the texts only show them.
    std::vector<eng::Text*> moneyTexts;        // every text showing the coins (scene)
    std::vector<eng::Text*> diamondTexts;      // every text showing the diamonds (scene)
    eng::GameObject* diamondsPanel = nullptr;  // the diamonds offer, for when diamonds run short (scene)

    /// Adds a signed amount of coins and rewrites the coin texts (no sound).
    void changeMoney(int amount);
    /// Adds a signed amount of diamonds, rewrites the diamond texts and plays `money`.
    void changeDiamonds(int amount);
    void addCoins();
    void addDiamonds();
    /// A balance as it is shown: plain decimal digits.
    static std::string WriteAmount(int amount);
    /// Shows the diamonds offer, except during a run with no panel open.
    void openDiamondsPanel();
    void closeDiamondsPanel();
};

/// The controller's Wallet (a controller must be in the scene).
Wallet& wallet();
