#pragma once
#include <string>

// Height formats: 5 m or 16.4 ft (rounded) per floor.
int heightValue(int floors, bool feet);
std::string heightText(int floors);              // readout
std::string highscoreText(int floors);           // "Highscore: ..."
std::string measureText(bool feet, int floors);  // "-60m"
std::string unitLabel(bool feet);                // "ft/m" / "m/ft"
// Hides both unit marks and shows the one of the stored unit.
void showHeightMark();
