#pragma once
#include <string>

namespace eng {

// The data folder of the web build: a folder of the program's file system that the page
// fills from IndexedDB before the program starts (web_runtime.js) and copies back there
// whenever persistDataDir() is called, so the city file survives a reload.
std::string webDataDir();
// Makes persistDataDir() copy the folder to the browser storage.
void installWebDataDirPersister();

}  // namespace eng
