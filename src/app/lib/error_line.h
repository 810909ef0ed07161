#pragma once
#include <string>

namespace app {

// Writes "tovik: <message>" as one line on stderr, control characters and invisible marks
// escaped (eng::printable), so that what a message echoes never acts on the terminal.
void printErrorLine(const std::string& message);

}  // namespace app
