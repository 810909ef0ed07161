#pragma once

// The sound slots; the value is also the index of the slot's audio source.
enum class Sound : int {
    metal = 0,
    score = 1,
    money = 2,
    fall = 3,
    click = 4,
    popUp = 5,
    novaZgrada = 6,
    falling = 7,
    music = 8,
    NormalHit = 9,
    TrophyHit = 10,
    ZombieHit = 11,
    FlameHit = 12,
    Plane = 13,
    chestBop = 14,
    ChestOpenNormal = 15,
    ChestOpenLegendary = 16,
    ChestOpenOwned = 17,
};

constexpr int kSoundCount = 18;

const char* soundName(Sound s);
