/*
 * Builds the whole line first, then hands it to stderr in one write.
 */
#include "app/lib/error_line.h"

#include <cstdio>

#include "platform/log.h"

namespace app {

void printErrorLine(const std::string& message) {
    const std::string line = "tovik: " + eng::printable(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace app
