/*
 * Runs the game in an SDL window, from the display check to the exit status. runDesktop takes the
 * data folder before it opens the window and sets the game up, then gives engine and backend to
 * runWindowLoop until the window closes. Saving is finished after that, while the engine still
 * exists.
 */
#include "app/lib/desktop_driver.h"

#include <cstdio>
#include <string>

#include "app/lib/data_folder.h"
#include "app/lib/error_line.h"
#include "app/lib/headless_driver.h"
#include "content/game_setup.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/time.h"
#include "saved/save_system.h"

namespace app {

long runWindowLoop(eng::Engine& engine, eng::Backend& backend) {
    long frames = 0;
    double last = backend.seconds();
    bool first = true;
    for (;;) {
        eng::RawInput in = backend.poll();
        // Tested before the frame runs, so the poll that reports the close is neither played nor
        // counted.
        if (in.quit) break;
        content::autoplayInput(in);  // the attract mode replaces the player's pointer
        double now = backend.seconds();
        // The first frame has nothing to measure against.
        float dt = first ? 1.f / 60.f : float(now - last);
        first = false;
        last = now;
        engine.frame(dt, in);
        backend.present(engine.drawList());
        ++frames;
    }
    return frames;
}

int runDesktop(const Options& options) {
    if (!eng::SdlBackend::displayAvailable()) {
        std::fprintf(stderr,
                     "tovik: no display to open a window on; run 'tovik --headless' (see --help) "
                     "or start it under 'xvfb-run tovik'\n");
        return kExitUsage;
    }
    // Declared before backend and engine, so it is destroyed after them and the folder stays
    // locked until both have gone.
    eng::DataDirLock lock;
    if (!takeDataFolder(options.dataDir, lock)) return kExitUsage;
    eng::SdlBackend backend;
    std::string error;
    if (!backend.init(kWindowWidth, kWindowHeight, error)) {
        printErrorLine(error);
        return kExitFailed;
    }
    eng::Engine engine;
    content::GameOptions game;
    game.dataDir = options.dataDir;
    game.seed = options.seed;
    game.autoplay = options.autoplay;
    if (!content::setupGame(engine, game, error)) {
        printErrorLine(error);
        return kExitUsage;
    }
    runWindowLoop(engine, backend);
    SaveSystem::finishSaving();  // the last city is on the disk before the window's program ends
    return kExitOk;
}

}  // namespace app
