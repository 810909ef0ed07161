#pragma once
// The game controller's tower of the run: how many floors it has and the record of each,
// which the run's building is drawn from at the game over. The cut (run/beam.cpp) adds to
// both; the continue and the reset (run/continue_replay.cpp) start them again.
#include <memory>

#include "saved/building.h"

struct RunTower {
    float floorHeight = 0;  // height of one floor row (scene)
    int countNumber = 0;    // floors of this run; + blocksNum per cut (cut)
    // The run's floor records, the beam's width and centre at each floor (writeFloor).
    std::shared_ptr<FloorList> floors = std::make_shared<FloorList>();
};

/// The controller's tower of the run (a controller must be in the scene).
RunTower& runTower();
