#pragma once
#include <functional>
#include <string>

namespace eng {

// Plain text lines: to stderr and, once a file is set, appended to it.
void logLine(const std::string& line);
void setLogFile(const std::string& path);
// Tests capture lines with a sink; pass nullptr to remove it.
void setLogSink(std::function<void(const std::string&)> sink);
void setLogToStderr(bool on);

}  // namespace eng
