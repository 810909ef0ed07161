// tovik: the game in a window, or headless for tests, benchmarks and demos; or the city
// taken out of its data folder or brought into it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/city_commands.h"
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
    if (!options.exportCity.empty()) return app::exportCity(options);
    if (!options.importCity.empty()) return app::importCity(options);
    return options.headless ? app::runHeadless(options) : app::runDesktop(options);
}
