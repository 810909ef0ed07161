#pragma once
#include <string>

// Every key of the key-value store, spelled once.
namespace keys {
inline constexpr const char* money = "money";
inline constexpr const char* diamonds = "diamonds";
inline constexpr const char* firstTime = "firstTime";
inline constexpr const char* equipedSkin = "equipedSkin";
inline constexpr const char* noHat = "noHat";
inline constexpr const char* highScore = "highScore";
inline constexpr const char* ft = "ft";
inline constexpr const char* firstMove = "firstMove";
inline constexpr const char* city1 = "city1";
inline constexpr const char* background = "background";
inline constexpr const char* shopPanel = "shopPanel";
inline constexpr const char* deathsN = "deathsN";
inline constexpr const char* goal250 = "250";
inline constexpr const char* goal500 = "500";
inline constexpr const char* goal1000 = "1000";
inline constexpr const char* goal5000 = "5000";
inline constexpr const char* zombie = "zombie";
inline constexpr const char* skinUnlock = "skinUnlock";
inline constexpr const char* chest1 = "chest1";
inline constexpr const char* muteEffects = "muteEffects";
inline constexpr const char* muteMusic = "muteMusic";
inline constexpr const char* muteClick = "muteClick";
inline constexpr const char* muteHaptics = "muteHaptics";

// The four height goals in order of their index.
inline constexpr const char* heightGoals[4] = {goal250, goal500, goal1000, goal5000};

// Skin ownership: the skin's number in plain decimal.
inline std::string skinOwned(int skinNumber) { return std::to_string(skinNumber); }
// Item state: "shop" + (itemType * 100 + itemIndex).
inline std::string itemState(int itemNumber) { return "shop" + std::to_string(itemNumber); }
inline int itemNumber(int itemType, int itemIndex) { return itemIndex + 100 * itemType; }
}  // namespace keys
