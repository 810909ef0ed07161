#include "audio/sound.h"

const char* soundName(Sound s) {
    switch (s) {
        case Sound::metal: return "metal";
        case Sound::score: return "score";
        case Sound::money: return "money";
        case Sound::fall: return "fall";
        case Sound::click: return "click";
        case Sound::popUp: return "popUp";
        case Sound::novaZgrada: return "novaZgrada";
        case Sound::falling: return "falling";
        case Sound::music: return "music";
        case Sound::NormalHit: return "NormalHit";
        case Sound::TrophyHit: return "TrophyHit";
        case Sound::ZombieHit: return "ZombieHit";
        case Sound::FlameHit: return "FlameHit";
        case Sound::Plane: return "Plane";
        case Sound::chestBop: return "chestBop";
        case Sound::ChestOpenNormal: return "ChestOpenNormal";
        case Sound::ChestOpenLegendary: return "ChestOpenLegendary";
        case Sound::ChestOpenOwned: return "ChestOpenOwned";
    }
    return "unknown";  // a value outside the enumeration (e.g. a damaged stored index)
}
