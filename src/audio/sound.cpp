/*
 * Turns a slot value into its table name, bounds checked first.
 */
#include "audio/sound.h"

const char* soundName(Sound s) {
    const int i = int(s);
    if (i < 0 || i >= kSoundCount) return "unknown";
    return kSoundSlots[i].name;
}
