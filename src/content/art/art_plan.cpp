/*
 * Keeps a list of picture recipes and fills their textures on demand. addGroup stores each recipe
 * with empty textures of the sizes asked for and hands the same shared pointers back, so a caller
 * can hold a picture before it has pixels. drawAll later runs the recipes in the order they were
 * added, has fitsSizes check what came back and moves the pixels into those textures.
 */
#include "content/art/art_plan.h"

#include "platform/log.h"

namespace art {

namespace {
TexturePtr placeholder(PictureSize size) {
    auto t = std::make_shared<eng::Texture>();
    t->width = size.w;
    t->height = size.h;
    return t;
}
}  // namespace

std::string ArtRecipe::pictureName(size_t i) const {
    return pictures.size() == 1 ? name : name + "." + std::to_string(i);
}

std::vector<PictureSize> ArtRecipe::sizes() const {
    std::vector<PictureSize> out;
    for (const TexturePtr& p : pictures) out.push_back({p->width, p->height});
    return out;
}

// The reason goes into why only on failure; on success it is left as it was. A null picture is
// reported as "empty". The pixel vector is checked too, since a texture with the right width and
// height may still have no pixels, as a placeholder does.
bool fitsSizes(const std::string& name, const std::vector<PictureSize>& sizes,
               const std::vector<TexturePtr>& drawn, std::string& why) {
    if (drawn.size() != sizes.size()) {
        why =
            name + " drew " + std::to_string(drawn.size()) + " pictures, not " + std::to_string(sizes.size());
        return false;
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const eng::Texture* d = drawn[i].get();
        const PictureSize s = sizes[i];
        if (!d || d->width != s.w || d->height != s.h || d->pixels.size() != d->pixelCount()) {
            why = name + " picture " + std::to_string(i) + " is drawn " +
                  (d ? std::to_string(d->width) + " x " + std::to_string(d->height) : "empty") + ", not " +
                  std::to_string(s.w) + " x " + std::to_string(s.h);
            return false;
        }
    }
    return true;
}

// A group of one, so front() has an element to return.
TexturePtr ArtPlan::add(std::string name, PictureSize size, std::function<TexturePtr()> draw, bool usesFont) {
    return addGroup(
               std::move(name), {size}, [draw = std::move(draw)] { return std::vector<TexturePtr>{draw()}; },
               usesFont)
        .front();
}

std::vector<TexturePtr> ArtPlan::addGroup(std::string name, const std::vector<PictureSize>& sizes,
                                          std::function<std::vector<TexturePtr>()> draw, bool usesFont) {
    ArtRecipe r;
    r.name = std::move(name);
    for (PictureSize s : sizes) r.pictures.push_back(placeholder(s));
    r.draw = std::move(draw);
    r.usesFont = usesFont;
    recipes_.push_back(std::move(r));
    return recipes_.back().pictures;
}

void ArtPlan::drawAll() const {
    for (const ArtRecipe& r : recipes_) {
        std::vector<TexturePtr> drawn = r.draw();
        std::string why;
        if (!fitsSizes(r.name, r.sizes(), drawn, why)) {
            eng::logLine("art: " + why);
            continue;
        }
        // This method can be const because the pixels go through shared pointers. They are moved,
        // so the drawn textures are left without them. A group that fails the check above fills
        // none of its placeholders.
        for (size_t i = 0; i < drawn.size(); ++i) r.pictures[i]->pixels = std::move(drawn[i]->pixels);
    }
}

}  // namespace art
