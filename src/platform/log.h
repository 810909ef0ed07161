#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Plain text lines: to stderr and, once a file is set, appended to it; a file that would
// grow past 1 MiB is renamed "<file>.1" first (one previous file is kept). A line holds no
// control characters (printable() is applied), so it never moves a terminal's cursor,
// changes its colours or breaks into two.
void logLine(const std::string& line);
void setLogFile(const std::string& path);
// Tests capture lines with a sink; pass nullptr to remove it.
void setLogSink(std::function<void(const std::string&)> sink);
void setLogToStderr(bool on);

// Text from outside (a script, the command line, a file name) made safe to show: control
// characters (C0, DEL, C1), invisible marks (a byte-order mark, zero-width and direction
// marks) and bytes that are not UTF-8 are written as \n, \t, \r, \xNN or \u{NNNN}.
std::string printable(std::string_view text);
// The same in single quotes, for a message that echoes it, cut to its first `longest`
// bytes (on a character boundary) with its length when it is longer:
// '12345678901234567890123456789012...' (2000000 bytes).
std::string quoted(std::string_view text, size_t longest = 40);

}  // namespace eng
