#pragma once
// The game controller's first-move hint: on a first play the walk stops the hero with his
// drill in the perfect zone and shows the hint until the first cut (run/beam.cpp).
namespace eng {
class GameObject;
}

struct FirstMoveHint {
    bool firstMove = false;                    // first play: the hint is armed (start-up; off: cut)
    eng::GameObject* firstMovePos = nullptr;   // its x is where the hint stops the hero (scene)
    eng::GameObject* firstMoveText = nullptr;  // the hint (scene; shown by walk, hidden by cut)
};

/// The controller's first-move hint (a controller must be in the scene).
FirstMoveHint& firstMoveHint();
