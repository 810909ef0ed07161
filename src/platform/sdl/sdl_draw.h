#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// Draws draw lists with an SDL_Renderer (window or offscreen, GPU or software): the clear
// colour, then every item as two triangles, colour-modulated and alpha-blended. Runs of
// items on the same texture go out in one geometry call.
//
// Textures are uploaded once per Texture::id and again when its version changes; a
// texture not drawn for kIdleFrames frames is dropped. Pixels stay straight alpha
// (SDL_BLENDMODE_BLEND works on every renderer, the software one included), and the
// colour of the visible pixels is spread into their fully transparent neighbours on
// upload, so that linear filtering does not pull dark fringes into the edges. Pixels of a
// texture made elsewhere are fetched for the upload and let go after it when their source
// can give them again (Texture::releasePixels).
class SdlDraw {
public:
    static constexpr int kIdleFrames = 300;

    explicit SdlDraw(SDL_Renderer* renderer);
    ~SdlDraw();
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;

    // Clears the current render target and draws the list into it (no present).
    void draw(const DrawList& list);
    // Forgets every cached texture (after the renderer lost them).
    void dropAll();

    struct Stats {
        size_t batches = 0;   // geometry calls of the last draw
        size_t items = 0;     // items drawn by it
        size_t uploads = 0;   // textures uploaded by it
    };
    const Stats& lastStats() const { return stats_; }
    size_t cachedTextures() const { return cache_.size(); }

    // The texture's pixels as they are uploaded: straight alpha with the colour of the
    // visible pixels spread into fully transparent neighbours. 0xAABBGGRR in and out.
    static std::vector<uint32_t> bleedEdges(const Texture& tex);

    // Reads the renderer's current target and writes it as an opaque RGBA PNG; false with
    // a log line on failure.
    static bool savePng(SDL_Renderer* renderer, const std::string& path);

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    // The SDL texture for an item's texture, uploading it if needed; null if unusable.
    SDL_Texture* textureFor(const Texture& tex);
    bool upload(const Texture& tex, Cached& slot);
    void flush(SDL_Texture* tex);
    void evictIdle();

    SDL_Renderer* renderer_;
    uint32_t format_ = 0;  // pixel format of uploaded textures
    int maxWidth_ = 0, maxHeight_ = 0;
    std::unordered_map<uint64_t, Cached> cache_;
    std::unordered_set<uint64_t> rejected_;  // ids already logged as unusable
    struct Batch;  // vertices and indices of the run being collected
    std::unique_ptr<Batch> batch_;
    uint64_t frame_ = 0;
    Stats stats_;
};

}  // namespace eng
