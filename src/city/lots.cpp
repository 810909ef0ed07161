// Cashing in the run's building: selling it, or placing it on a lot (replacing the
// building there), and the rise and sink of the buildings.
#include "audio/sound_maker.h"
#include "economy/prices.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/player_manager.h"
#include "saved/keys.h"
#include "saved/save_system.h"

namespace {
bool isLot(int pos) { return pos >= 0 && pos < kCityLots; }
bool isInside(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void PlayerManager::sellBuilding() {
    SoundMaker::play(Sound::money);
    changeMoney(countNumber * kCoinsPerFloor);
    ReplayLevel();
}

void PlayerManager::buyBuilding() {
    openCityView();
    setShown(buildingPlacers, true);
    const bool districtBought = eng::store().getInt(keys::city1) != 0;
    // An occupied lot, or a lot of the district not yet bought, shows as taken.
    for (int lot = 0; lot < kCityLots; ++lot) {
        eng::SpriteRenderer* sr = placeHoldersSprites[size_t(lot)];
        if (!sr) continue;
        sr->color = buildings[size_t(lot)] ? takenHolder : availableHolder;
        if (lot >= 5 && !districtBought) sr->color = takenHolder;
    }
}

bool PlayerManager::checkForBuilding(int pos) { return isLot(pos) && buildings[size_t(pos)] != nullptr; }

void PlayerManager::openDialog(int pos) {
    finishLotAnimation();  // the lot to replace may still be rising
    setShown(replaceDialog, true);
    removingBuildingPos = pos;
    fallingVector = startFallingVector;
    removingBuilding = isLot(pos) ? buildingsObjects[size_t(pos)] : nullptr;
    SoundMaker::play(Sound::popUp);
}

void PlayerManager::closeDialog() {
    setShown(replaceDialog, false);
    SoundMaker::play(Sound::click);
}

void PlayerManager::RemoveBuilding(bool withDiamonds) {
    if (withDiamonds) {
        if (eng::store().getInt(keys::diamonds) < removeCost) {
            openDiamondsPanel();
            return;
        }
        changeDiamonds(-removeCost);
    }
    closeDialog();
    addBuilding(removingBuildingPos, true);
}

void PlayerManager::addBuilding(int pos, bool removing) {
    if (!isLot(pos)) {
        eng::logLine("City: there is no lot " + std::to_string(pos) + " to build on");
        return;
    }
    finishLotAnimation();
    placed = true;
    setShown(buildingPlacers, false);  // one placement per run
    removingBuildingPos = pos;
    fallingVector = startFallingVector;
    if (removing) removingPart = countBuildingHeight(pos);
    auto record = std::make_shared<Building>();
    record->blocks = floors;
    record->pos = pos;
    record->style = style;
    buildings[size_t(pos)] = record;
    SaveSystem::SaveBuildings(buildings);
    BuildABuilding(record, removing, pos);
    // A later replacement on this lot draws above this building.
    if (removing) orderNumbers[size_t(pos)] += 2;
    SoundMaker::play(Sound::novaZgrada);
}

namespace {

// The sink is over: the old building goes. The lot's marker and label belong to the new
// building; they are kept out of the old one's way should it still hold them.
void endSink(PlayerManager& pm) {
    const int lot = pm.removingBuildingPos;
    if (isLot(lot)) {
        for (eng::GameObject* o :
             {pm.tops[size_t(lot)],
              size_t(lot) + 1 < pm.measureCanvases.size() ? pm.measureCanvases[size_t(lot) + 1] : nullptr})
            if (o && isInside(o, pm.removingBuilding)) {
                o->setParent(pm.cityRoot, true);
                setShown(o, false);
            }
    }
    pm.gameObject()->scene()->destroy(pm.removingBuilding);
    pm.removingBuilding = nullptr;
    pm.removingPart = 0;
}

// The rise is over: the building stands exactly in its place. It was drawn its own height
// below it, from a root at the city root's origin.
void endRise(PlayerManager& pm, eng::GameObject* rising) {
    const eng::Vec3 local = rising->transform().localPosition();
    rising->transform().setLocalPosition({local.x, pm.countBuildingHeight(pm.removingBuildingPos), local.z});
    pm.buildingPart = 0;
}

eng::GameObject* risingBuilding(const PlayerManager& pm) {
    return isLot(pm.removingBuildingPos) ? pm.buildingsObjects[size_t(pm.removingBuildingPos)] : nullptr;
}

}  // namespace

void PlayerManager::cityAnimationStep() {
    // The old building sinks...
    if (removingPart > 0 && !removingBuilding) removingPart = 0;  // nothing left to sink
    if (removingPart > 0 && removingBuilding) {
        removingBuilding->transform().translate(-fallingVector);
        removingPart -= fallingVector.y;
        if (removingPart <= 0) {
            endSink(*this);
            if (buildingPart <= 0) SoundMaker::stop(Sound::novaZgrada);
        }
        moveTopMarker(false);
    }
    // ...while the new one rises into its place.
    if (buildingPart > 0) {
        // Both move by the same step each frame, one down and one up.
        eng::GameObject* rising = risingBuilding(*this);
        if (!rising) {
            buildingPart = 0;
            return;
        }
        rising->transform().translate(fallingVector);
        buildingPart -= fallingVector.y;
        if (buildingPart <= 0) {
            endRise(*this, rising);
            if (removingPart <= 0) SoundMaker::stop(Sound::novaZgrada);
        }
        moveTopMarker(false);
    }
}

void PlayerManager::finishLotAnimation() {
    if (removingPart <= 0 && buildingPart <= 0) return;
    if (removingPart > 0 && removingBuilding) endSink(*this);
    removingPart = 0;
    if (eng::GameObject* rising = risingBuilding(*this); rising && buildingPart > 0) endRise(*this, rising);
    buildingPart = 0;
    moveTopMarker(false);
    SoundMaker::stop(Sound::novaZgrada);
}
