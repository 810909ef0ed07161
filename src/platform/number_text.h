#pragma once
// Numbers typed by people (the command line, scripts, the game's script verbs), read one
// strict way everywhere: the whole text must be the number, in plain decimal, with an
// optional '-' and nothing else (no '+', no spaces, no hexadecimal), and a real number
// must be finite.
#include <string_view>

namespace eng {

bool parseInt(std::string_view text, long long& out);
bool parseDouble(std::string_view text, double& out);

}  // namespace eng
