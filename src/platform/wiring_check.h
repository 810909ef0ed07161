#pragma once
#include <string>
#include <vector>

namespace eng {

class Scene;

// The check of the names that tie a built scene to the code: every button's operation and
// argument (Bindings), and every object that code looks up by name. A mistake here would
// otherwise do nothing at run time; instead it stops start-up with a message that names
// the culprit and where it is.

// Code that finds an object by name declares the name; lookedUpBy says who finds it, for
// the message ("operation EventsReplayLevel"). Kept in the engine's context.
void expectObject(const std::string& name, const std::string& lookedUpBy);

// Every wiring mistake in the scene, one line each:
//   button "<name>" on screen "<top-level panel>" (<path from the root>): <what is wrong>
//   object "<name>" is missing (<who> looks it up by name)
// Hidden objects count: a hidden panel's buttons are checked like the shown ones.
std::vector<std::string> wiringProblems(const Scene& scene);

// Runs the check on a scene just built, with the mistakes that the game's own checks
// found in it (`more`: a panel without a way out). Mistakes become the scene's build
// error, one "wiring: " line each, which stops start-up; on a later reload, which cannot
// stop it, they are logged. A debug build stops at them (platform/expect.h), after saying
// them.
bool checkWiring(Scene& scene, const std::vector<std::string>& more = {});

}  // namespace eng
