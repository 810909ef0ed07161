#pragma once
#include "app/lib/command_line.h"
#include "platform/backend.h"
#include "platform/engine.h"

namespace app {

// The window loop: poll, measure the frame time (the engine caps it), run the frame,
// present; ends when the window is closed. Returns the frames run.
long runWindowLoop(eng::Engine& engine, eng::Backend& backend);

// `tovik`: opens the window, sets the game up and plays; returns the exit status. With no
// display it says so in one line (pointing at --headless and xvfb-run) and returns 2.
int runDesktop(const Options& options);

}  // namespace app
