#pragma once
// Copies of a damaged file kept beside it for a look later: "<path>.bad", then
// "<path>.bad.2", "<path>.bad.3" and so on, each name newer than every one before it, so
// that keeping one never replaces an earlier one. Only the newest few are kept.
#include <string>

namespace eng {

// How many copies of one file are kept.
constexpr int kKeptAside = 5;

// The name for the next copy of `path`: one past the newest in its folder.
std::string keptAsideName(const std::string& path);
// Deletes all but the newest `keep` copies of `path`, with what belongs to each (the files
// whose names are a copy's name followed by '-', such as a database's "-wal").
void pruneKeptAside(const std::string& path, int keep = kKeptAside);

}  // namespace eng
