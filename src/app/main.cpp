// tovik: the game in a window, or headless for tests, benchmarks and demos.
#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/command_line.h"
#include "app/lib/desktop_driver.h"
#include "app/lib/error_line.h"
#include "app/lib/headless_driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseCommandLine(args, options, error)) {
        app::printErrorLine(error + " (see tovik --help)");
        return app::kExitUsage;
    }
    if (options.help) {
        std::fputs(app::helpText().c_str(), stdout);
        return app::kExitOk;
    }
    return options.headless ? app::runHeadless(options) : app::runDesktop(options);
}
