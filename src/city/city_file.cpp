// City files in the browser: "Save city file" hands the saved city to the downloads, and
// "Load city file" takes a file from the picker, asks before its city replaces this one and
// then saves it like any city; a file the reader cannot use is refused with the reason.
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/notice.h"
#include "platform/player_files.h"
#include "platform/scene.h"
#include "run/hero.h"
#include "saved/city_transfer.h"
#include "saved/keys.h"
#include "saved/nrbf_writer.h"
#include "saved/save_system.h"
#include "ui/shown.h"

namespace {

constexpr const char* kFileName = "tovik-city.fun";

bool sameCity(const City& a, const City& b) {
    for (size_t k = 0; k < a.size(); ++k) {
        const BuildingPtr &x = a[k], &y = b[k];
        if (!x || !y) {
            if (x || y) return false;
            continue;
        }
        if (x->pos != y->pos || x->style != y->style || !x->blocks != !y->blocks) return false;
        if (x->blocks && !(*x->blocks == *y->blocks && x->blocks->version == y->blocks->version))
            return false;
    }
    return true;
}

}  // namespace

void CitySharing::saveCityFile() {
    SoundMaker::play(Sound::click);
    // The file as saved, while it holds the city on the screen (a save that failed, or
    // saving off for the session, leaves it behind: then the city as it stands).
    std::vector<uint8_t> bytes;
    City saved{};
    std::string why;
    if (!CityTransfer::savedFile(int(cityBuildings().textures.size()), bytes, saved, why) ||
        !sameCity(saved, cityBuildings().buildings))
        bytes = writeCity(cityBuildings().buildings);
    if (eng::handFile(bytes, kFileName, "application/octet-stream", false) == eng::Handed::failed) {
        eng::Notice::show("Your city file could not be saved: the browser would not take it");
        return;
    }
    eng::Notice::show(std::string("Your city is in your downloads as ") + kFileName);
}

void CitySharing::loadCityFile() {
    SoundMaker::play(Sound::click);
    eng::pickFile(".fun,application/octet-stream", [](std::vector<uint8_t> bytes, std::string name) {
        if (controllerPresent()) citySharing().cityFileChosen(bytes, name);
    });
}

void CitySharing::cityFileChosen(const std::vector<uint8_t>& bytes, const std::string& name) {
    CityReadResult read = bytes.empty()
                              ? CityReadResult{std::nullopt, "the file is empty or could not be read"}
                              : readCity(bytes.data(), bytes.size(), int(cityBuildings().textures.size()));
    if (!read.ok()) {
        eng::logLine("City file " + eng::quoted(name, 200) + " refused: " + read.error);
        eng::Notice::show(eng::quoted(name) + " holds no city the game can use: " + read.error +
                          ". Your city is as it was.");
        return;
    }
    importedCity = std::move(read.city);
    if (importText)
        importText->setText("Replace your city of " + CityTransfer::buildingsText(cityBuildings().buildings) +
                            " with the city of " + CityTransfer::buildingsText(*importedCity) +
                            " in the file?");
    setShown(importDialog, true);
    SoundMaker::play(Sound::popUp);
}

void CitySharing::replaceCity() {
    SoundMaker::play(Sound::click);
    setShown(importDialog, false);
    if (!importedCity) return;
    const City city = std::move(*importedCity);
    importedCity.reset();
    std::string why;
    if (!CityTransfer::keepBeforeImport(why)) {
        eng::logLine("City file not imported: " + why);
        eng::Notice::show("Your city could not be replaced: " + why + ". It is as it was.");
        return;
    }
    SaveSystem::SaveBuildings(city);
    if (CityTransfer::usesSecondDistrict(city)) eng::store().setInt(keys::city1, 1);
    eng::logLine("City file imported: " + CityTransfer::buildingsText(city) +
                 "; the city before is kept as " + CityTransfer::beforeImportPath());
    eng::Notice::show("Your new city came in: " + CityTransfer::buildingsText(city) + ".");
    // Start-up draws it, as it draws the saved city.
    if (eng::Scene* s = hero().scene()) s->requestReload();
}

void CitySharing::closeImportDialog() {
    SoundMaker::play(Sound::click);
    setShown(importDialog, false);
    importedCity.reset();
}
