#pragma once
// The game controller's part for the shop's pages and the backgrounds. Its operations are defined in
// economy/shop_panels.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this
// header and reaches it through shop().
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"

struct Shop {
    eng::GameObject* shopPanel = nullptr;               // the shop (scene)
    std::vector<eng::GameObject*> shopPanels;           // the shop's pages (scene)
    std::vector<eng::Image*> shopPanelBtnImages;        // the page tabs, in page order (scene)
    eng::Color normal;                                  // tab colour of the pages not shown (scene)
    eng::Color selected;                                // tab colour of the page shown (scene)
    std::vector<eng::Text*> valueTexts;                 // white while the shop is open, else black (scene)
    std::vector<eng::GameObject*> backgrounds;          // the background pictures; one shows (scene)
    std::vector<int> backgroundNumbers;                 // what "background" stores for each (scene)
    std::vector<eng::GameObject*> backgroundBuildings;  // the skyline silhouette sets (scene)

    /// The shop is open.
    bool shopPanelShown() const;
    /// Opens the shop on the page shown last (the key "shopPanel").
    void openShopPanel();
    /// Closes the shop and rewrites the coin texts; `click` plays the click.
    void closeShopPanel(bool click);
    /// Shows shop page panelNum and remembers it.
    void openPanel(int panelNum);
    /// Shows the next background picture and remembers it (the key "background").
    void SwitchBackground();
    /// Swaps the near and the far skyline.
    void SwitchBuildings();
    /// Hides the main screen's buttons and readout under a full-screen panel (the chests).
    void hideButtons();
    /// Brings them back.
    void RevealButtons();
};

/// The controller's Shop (a controller must be in the scene).
Shop& shop();
