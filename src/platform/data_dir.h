#pragma once
#include <functional>
#include <string>

namespace eng {

// The persistent data directory: $XDG_DATA_HOME/tovik, else ~/.local/share/tovik,
// unless overridden. Created on first use.
const std::string& dataDir();
void setDataDir(const std::string& dir);
// The default location, without creating it.
std::string defaultDataDir();

// Makes the files just written to the data directory outlast the program. On a disk that
// is already so and this does nothing; the web build copies the folder to the browser's
// storage. Call it after a file there was replaced (the city save does).
void persistDataDir();
// How the backend persists the folder; an empty function (the default) does nothing.
void setDataDirPersister(std::function<void()> persist);

}  // namespace eng
