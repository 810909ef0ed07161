#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace art {

using eng::TexturePtr;

struct PictureSize {
    int w = 0, h = 0;
};

// Pictures to draw later. A recipe hands out the placeholders of its pictures at once,
// their size set and no pixels, so that sprites can be made of them, and says how to draw
// them: a pure function, the same pictures on every call and on any thread.
struct ArtRecipe {
    std::string name;                  // e.g. "run.skin.2"; the pictures of a group are name.0, name.1, ...
    std::vector<TexturePtr> pictures;  // the placeholders
    std::function<std::vector<TexturePtr>()> draw;  // the pictures, in order, of the placeholders' sizes
    bool usesFont = false;  // draws text: only on the main thread (the font's caches are its own)

    // The name of picture i (for files and log lines).
    std::string pictureName(size_t i) const;
    std::vector<PictureSize> sizes() const;
};

// Whether drawn pictures have the sizes asked for (and are as many); the reason if not.
bool fitsSizes(const std::string& name, const std::vector<PictureSize>& sizes,
               const std::vector<TexturePtr>& drawn, std::string& why);

class ArtPlan {
public:
    // One picture of `size`, drawn by `draw`.
    TexturePtr add(std::string name, PictureSize size, std::function<TexturePtr()> draw,
                   bool usesFont = false);
    // Pictures drawn together (they share a part), in the order of `sizes`.
    std::vector<TexturePtr> addGroup(std::string name, const std::vector<PictureSize>& sizes,
                                     std::function<std::vector<TexturePtr>()> draw, bool usesFont = false);

    const std::vector<ArtRecipe>& recipes() const { return recipes_; }
    // Draws every recipe now, on this thread, into its placeholders.
    void drawAll() const;

private:
    std::vector<ArtRecipe> recipes_;
};

}  // namespace art
