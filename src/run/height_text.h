#pragma once
#include <string>

class PlayerManager;

// Height formats: 5 m or 16.4 ft (rounded) per floor.
int heightValue(int floors, bool feet);
std::string heightText(const PlayerManager& pm, int floors);     // readout
std::string highscoreText(const PlayerManager& pm, int floors);  // "Highscore: ..."
std::string measureText(bool feet, int floors);                  // "-60m"
std::string unitLabel(bool feet);                                // "ft/m" / "m/ft"
// Hides both unit marks and shows the one of the stored unit.
void showHeightMark(PlayerManager& pm);
