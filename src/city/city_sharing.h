#pragma once
// The game controller's part for taking the city along: postcards and city files. Its operations are defined
// in city/share_city.cpp, city/city_file.cpp. The controller (run/player_manager.h) owns it; code that needs
// it includes this header and reaches it through citySharing().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui.h"
#include "saved/building.h"

class CitySky;
class PostcardOverlay;

struct CitySharing {
    // The postcard, and the city file controls, built where the platform offers files (the
    // browser); the desktop program takes its city along through the command line.
    PostcardOverlay* postcard = nullptr;  // the logo, height and date laid over a postcard (scene)
    CitySky* citySky = nullptr;           // the city view's sky, stretched over a postcard's view (scene)
    // Asks before a city file replaces the city (scene; cityFileChosen).
    eng::GameObject* importDialog = nullptr;
    // Its question, with both cities' building counts (scene; cityFileChosen).
    eng::Text* importText = nullptr;
    // The city of the file it asks about (cityFileChosen; off: replaceCity, closeImportDialog).
    std::optional<City> importedCity;

    /// The city view's share button: the whole city (both districts once bought) with its
    /// sky, labels, the logo, the tallest building's height and the date, as a PNG 1080
    /// pixels wide in postcards/ of the data folder, whose path the notice shows; in the
    /// browser it goes to the share sheet where there is one, else to the downloads.
    void shareCity();
    /// "Save city file": the saved city's file (the city as it stands when the file does not
    /// hold it) goes to the player's downloads.
    void saveCityFile();
    /// "Load city file": asks the player for a file; cityFileChosen gets it.
    void loadCityFile();
    /// A city file the player picked: a city the reader takes is offered in importDialog;
    /// any other file is refused with the reason in a notice, and nothing changes.
    void cityFileChosen(const std::vector<uint8_t>& bytes, const std::string& name);
    /// The dialog's Replace: the city before is kept as buildings.fun.before-import, the new
    /// one is saved like any city (the second district opens when it has buildings there)
    /// and the scene starts again on it.
    void replaceCity();
    void closeImportDialog();
};

/// The controller's CitySharing (a controller must be in the scene).
CitySharing& citySharing();
