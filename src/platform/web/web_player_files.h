#pragma once

namespace eng {

// The browser's files for the player (platform/player_files.h): a file handed over goes to
// the Web Share API where the browser shares files, else it is downloaded; a file asked for
// comes from the page's file picker. The page's half is in web_runtime.js.
void installWebPlayerFiles();

}  // namespace eng
