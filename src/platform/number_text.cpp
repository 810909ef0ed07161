#include "platform/number_text.h"

#include <charconv>
#include <cmath>

namespace eng {

bool parseInt(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace eng
