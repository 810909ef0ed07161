#pragma once

namespace content {

// This program's build: its id, a digest of the game's sources (src/) taken while building
// (cmake/build_id.cmake, which also writes the definition of thisBuild()), and the folder
// it was built in. The scene a program reads carries the id of the build that stamped it
// (scene_stamp.h).
struct BuildId {
    const char* id;
    const char* folder;
};

const BuildId& thisBuild();

}  // namespace content
