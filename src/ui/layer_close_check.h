#pragma once
// The check that every modal layer has a way out: it names the operation that takes it
// away (ModalLayer::closedBy, set where the builders make the panel), and a button in the
// layer calls that operation with its argument. A panel without one would trap the player
// (and the screen tests, which leave every panel by its close); instead start-up stops
// with the panel's name.
#include <string>
#include <vector>

namespace eng {
class Scene;
}

// Every layer of the scene without its way out, one line each, hidden layers included:
//   panel "<name>" (<path from the root>): <what is missing>
std::vector<std::string> layerCloseProblems(const eng::Scene& scene);
