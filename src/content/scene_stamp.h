#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "content/build_id.h"

namespace content {

// The stamp a build puts on its copy of assets/scene.json (cmake/scene_stamp.cmake), the
// first member of the file:
//   "build": {"id": "<build id>", "folder": "<build folder>", "source": "<assets/scene.json>"}
// A program starts only with a scene of its own build, so that a program and a scene of
// different sources never meet: a scene without a stamp (the source file itself, found by
// a program away from its build) or with another build's id stops start-up.

// Whether `root`, the scene read from `path`, carries the stamp of `build`. False with a
// message that names the file, the build it was made for, this build and what to do.
// `source` gets the file the copy was made from.
bool checkSceneStamp(const nlohmann::json& root, const std::string& path, const BuildId& build,
                     std::string& source, std::string& error);

}  // namespace content
