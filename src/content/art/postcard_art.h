#pragma once
#include "platform/texture.h"

namespace art {

// The share button's icon, in the look of the other icons (160 x 160, transparent, centred,
// ink outline): a postcard with a tower on it and an arrow leaving its corner.
eng::TexturePtr makeShareIcon();

}  // namespace art
