#pragma once
#include "platform/component.h"

// The tap target of one lot in the placing view: a tap on an empty lot places the run's
// building there, on an occupied lot it offers the replacement, and on a lot of the
// unbought district it offers the district.
class buildingPlacer : public eng::Behaviour<buildingPlacer> {
public:
    int pos = 0;                // the lot, 0 to 9
    bool isOverButton = false;  // the press went over a dialog or a UI button

    bool handlesPointer() const override { return true; }
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerClick() override;
};
