// Cashing in the run's building: selling it, or placing it on a lot (replacing the
// building there), and the rise and sink of the buildings.
#include "city/lots.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/city_view.h"
#include "economy/prices.h"
#include "economy/wallet.h"
#include "platform/expect.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/continue_and_replay.h"
#include "run/hero.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "saved/save_system.h"
#include "ui/shown.h"

namespace {
bool isLot(int pos) { return pos >= 0 && pos < kCityLots; }
bool isInside(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void Lots::sellBuilding() {
    SoundMaker::play(Sound::money);
    wallet().changeMoney(runTower().countNumber * kCoinsPerFloor);
    continueAndReplay().ReplayLevel();
}

void Lots::buyBuilding() {
    cityView().openCityView();
    setShown(buildingPlacers, true);
    const bool districtBought = eng::store().getInt(keys::city1) != 0;
    // An occupied lot, or a lot of the district not yet bought, shows as taken.
    for (int lot = 0; lot < kCityLots; ++lot) {
        eng::SpriteRenderer* sr = placeHoldersSprites[size_t(lot)];
        if (!sr) continue;
        sr->color = cityBuildings().buildings[size_t(lot)] ? takenHolder : availableHolder;
        if (lot >= 5 && !districtBought) sr->color = takenHolder;
    }
}

bool Lots::checkForBuilding(int pos) {
    return isLot(pos) && cityBuildings().buildings[size_t(pos)] != nullptr;
}

void Lots::openDialog(int pos) {
    finishLotAnimation();  // the lot to replace may still be rising
    setShown(replaceDialog, true);
    removingBuildingPos = pos;
    fallingVector = startFallingVector;
    removingBuilding = TOVIK_EXPECT_INDEX(pos, kCityLots, "lot to replace")
                           ? cityBuildings().buildingsObjects[size_t(pos)]
                           : nullptr;
    SoundMaker::play(Sound::popUp);
}

void Lots::closeDialog() {
    setShown(replaceDialog, false);
    SoundMaker::play(Sound::click);
}

void Lots::RemoveBuilding(bool withDiamonds) {
    if (withDiamonds) {
        if (eng::store().getInt(keys::diamonds) < removeCost) {
            wallet().openDiamondsPanel();
            return;
        }
        wallet().changeDiamonds(-removeCost);
    }
    closeDialog();
    addBuilding(removingBuildingPos, true);
}

void Lots::addBuilding(int pos, bool removing) {
    CityBuildings& city = cityBuildings();
    if (!TOVIK_EXPECT_INDEX(pos, kCityLots, "lot to build on")) return;
    finishLotAnimation();
    placed = true;
    setShown(buildingPlacers, false);  // one placement per run
    removingBuildingPos = pos;
    fallingVector = startFallingVector;
    if (removing) removingPart = city.countBuildingHeight(pos);
    auto record = std::make_shared<Building>();
    record->blocks = runTower().floors;
    record->pos = pos;
    record->style = city.style;
    city.buildings[size_t(pos)] = record;
    SaveSystem::SaveBuildings(city.buildings);
    city.BuildABuilding(record, removing, pos);
    // A later replacement on this lot draws above this building.
    if (removing) city.orderNumbers[size_t(pos)] += 2;
    SoundMaker::play(Sound::novaZgrada);
}

namespace {

// The sink is over: the old building goes. The lot's marker and label belong to the new
// building; they are kept out of the old one's way should it still hold them.
void endSink() {
    Lots& placing = lots();
    CityBuildings& city = cityBuildings();
    const int lot = placing.removingBuildingPos;
    if (isLot(lot)) {
        for (eng::GameObject* o : {city.tops[size_t(lot)], size_t(lot) + 1 < city.measureCanvases.size()
                                                               ? city.measureCanvases[size_t(lot) + 1]
                                                               : nullptr})
            if (o && isInside(o, placing.removingBuilding)) {
                o->setParent(city.cityRoot, true);
                setShown(o, false);
            }
    }
    hero().scene()->destroy(placing.removingBuilding);
    placing.removingBuilding = nullptr;
    placing.removingPart = 0;
}

// The rise is over: the building stands exactly in its place. It was drawn its own height
// below it, from a root at the city root's origin.
void endRise(eng::GameObject* rising) {
    const eng::Vec3 local = rising->transform().localPosition();
    rising->transform().setLocalPosition(
        {local.x, cityBuildings().countBuildingHeight(lots().removingBuildingPos), local.z});
    lots().buildingPart = 0;
}

eng::GameObject* risingBuilding() {
    return isLot(lots().removingBuildingPos)
               ? cityBuildings().buildingsObjects[size_t(lots().removingBuildingPos)]
               : nullptr;
}

}  // namespace

void Lots::cityAnimationStep() {
    // The old building sinks...
    if (removingPart > 0 && !removingBuilding) removingPart = 0;  // nothing left to sink
    if (removingPart > 0 && removingBuilding) {
        removingBuilding->transform().translate(-fallingVector);
        removingPart -= fallingVector.y;
        if (removingPart <= 0) {
            endSink();
            if (buildingPart <= 0) SoundMaker::stop(Sound::novaZgrada);
        }
        cityBuildings().moveTopMarker(false);
    }
    // ...while the new one rises into its place.
    if (buildingPart > 0) {
        // Both move by the same step each frame, one down and one up.
        eng::GameObject* rising = risingBuilding();
        if (!rising) {
            buildingPart = 0;
            return;
        }
        rising->transform().translate(fallingVector);
        buildingPart -= fallingVector.y;
        if (buildingPart <= 0) {
            endRise(rising);
            if (removingPart <= 0) SoundMaker::stop(Sound::novaZgrada);
        }
        cityBuildings().moveTopMarker(false);
    }
}

void Lots::finishLotAnimation() {
    if (removingPart <= 0 && buildingPart <= 0) return;
    if (removingPart > 0 && removingBuilding) endSink();
    removingPart = 0;
    if (eng::GameObject* rising = risingBuilding(); rising && buildingPart > 0) endRise(rising);
    buildingPart = 0;
    cityBuildings().moveTopMarker(false);
    SoundMaker::stop(Sound::novaZgrada);
}
