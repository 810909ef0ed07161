// A lot's tap target in the placing view: place, offer the replacement, or offer the district.
#include "city/building_placer.h"

#include "city/lots.h"
#include "city/second_district.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/key_value_store.h"
#include "platform/ui.h"
#include "saved/keys.h"
#include "ui/modal_stack.h"
#include "ui/shown.h"

void buildingPlacer::onPointerDrag() {
    // Any dialog or panel over the city takes the press (its dimmer lies over the lots).
    if (ModalStack::top() || isShown(lots().replaceDialog) || isShown(secondDistrict().newCityDialog)) {
        isOverButton = true;
        return;
    }
    if (!eng::Input::isPointerOverUI()) return;
    eng::GameObject* sel = eng::Input::selectedObject();
    if (sel && sel->activeInHierarchy() && sel->getComponent<eng::Button>()) isOverButton = true;
}

void buildingPlacer::onPointerDown() {
    // A press that lands on a panel over the city is the panel's.
    isOverButton = ModalStack::top() != nullptr;
}

void buildingPlacer::onPointerClick() {
    if (isOverButton || ModalStack::top()) return;
    if (pos >= 5 && eng::store().getInt(keys::city1) == 0) {
        secondDistrict().openCityDialog();
    } else if (lots().checkForBuilding(pos)) {
        lots().openDialog(pos);
    } else {
        lots().addBuilding(pos, false);
    }
}
