#pragma once
#include <string>

namespace eng {

// The data folder of the web build: a folder of the program's file system that the page
// fills from IndexedDB before the program starts (web_runtime.js) and copies back there
// whenever persistDataDir() is called, so the city file survives a reload.
std::string webDataDir();
// Makes persistDataDir() copy the folder to the browser storage.
void installWebDataDirPersister();
// Tells the player, once each, of the faults the page met in the browser storage since the
// last call (no IndexedDB, no localStorage, a quota that ran out): their progress is kept
// for the visit only. Called every frame.
void tellWebStorageFaults();

}  // namespace eng
