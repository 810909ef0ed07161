#pragma once
#include <iterator>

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
    doubleRows = 18,
};

// Every slot with its name (of its clip, its audio source object and in scene values such
// as an item's "sound"), in slot order: the one table of the sounds' names. A new sound is
// added here, in the enumeration above (with the last-value check below moved to it), and
// with its clip and when it is first heard in src/content/sfx/sound_bank.cpp; the checks
// below and there refuse a table that misses one.
struct SoundSlot {
    Sound sound;
    const char* name;
};
inline constexpr SoundSlot kSoundSlots[] = {
    {Sound::metal, "metal"},
    {Sound::score, "score"},
    {Sound::money, "money"},
    {Sound::fall, "fall"},
    {Sound::click, "click"},
    {Sound::popUp, "popUp"},
    {Sound::novaZgrada, "novaZgrada"},
    {Sound::falling, "falling"},
    {Sound::music, "music"},
    {Sound::NormalHit, "NormalHit"},
    {Sound::TrophyHit, "TrophyHit"},
    {Sound::ZombieHit, "ZombieHit"},
    {Sound::FlameHit, "FlameHit"},
    {Sound::Plane, "Plane"},
    {Sound::chestBop, "chestBop"},
    {Sound::ChestOpenNormal, "ChestOpenNormal"},
    {Sound::ChestOpenLegendary, "ChestOpenLegendary"},
    {Sound::ChestOpenOwned, "ChestOpenOwned"},
    {Sound::doubleRows, "doubleRows"},
};

constexpr int kSoundCount = int(std::size(kSoundSlots));

// The last enumerator names the count: a new last Sound takes its place here.
static_assert(int(Sound::doubleRows) + 1 == kSoundCount, "every Sound has its row in kSoundSlots");
static_assert(
    [] {
        for (int i = 0; i < kSoundCount; ++i)
            if (int(kSoundSlots[i].sound) != i) return false;
        return true;
    }(),
    "kSoundSlots lists the slots in the order of their values");

// The slot's name; "unknown" for a value outside the enumeration (e.g. a damaged stored index).
const char* soundName(Sound s);
