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
//
// On the software renderer a scaled quad that crosses the target's edges is first
// stretched whole into a scratch image (a ground strip many screens wide costs tens of
// megabytes a frame, a sky a little larger than the screen eight). So that it draws the
// same pixels for less, such a quad of a texture of one colour is clipped to the target,
// in the whole pixels that renderer covers; one of a texture whose every row is of one
// colour (a sky's gradient) has its rows stretched once, into a column that is kept, and
// is drawn from it unscaled.
class SdlDraw {
public:
    static constexpr int kIdleFrames = 300;
    static constexpr size_t kColumnsKept = 4;  // stretched columns kept (see above)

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
        size_t clipped = 0;   // quads clipped to the target
        size_t unscaled = 0;  // quads drawn from a stretched column
    };
    const Stats& lastStats() const { return stats_; }
    size_t cachedTextures() const { return cache_.size(); }
    size_t keptColumns() const { return columns_.size(); }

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
        bool uniform = false;     // every pixel the same
        bool rowUniform = false;  // every row of one colour
    };
    // The whole pixels the software renderer covers with an upright item, from x, y on.
    struct Cover {
        int64_t x, y, w, h;
    };
    // The rows of a texture's quad stretched to a height, as the software renderer
    // stretches them, from row `from` of the target on: one texture of kColumnWidth
    // columns alike.
    struct Column {
        uint64_t texture = 0;
        uint32_t version = 0;
        float v0 = 0, v1 = 0, u0 = 0, u1 = 0;
        int64_t y = 0, h = 0, from = 0, rows = 0;
        SDL_Texture* strip = nullptr;
        int stripHeight = 0;
        uint64_t lastUsed = 0;
    };
    static constexpr int kColumnWidth = 128;
    // The cache slot of an item's texture, uploading it if needed; null if unusable.
    const Cached* textureFor(const Texture& tex);
    // Whether the item is an upright rectangle that crosses the target's edges (where the
    // software renderer would stretch it whole first), and what it covers.
    bool crossesTarget(const DrawItem& item, Cover& cover) const;
    // The item as that renderer would draw it inside the target.
    void clipToTarget(const DrawItem& item, const Cover& cover, DrawItem& out) const;
    // Draws the item from its stretched column; false to draw it as it is.
    bool drawFromColumn(const DrawItem& item, SDL_Texture* tex, const Cover& cover);
    const Column* columnFor(const DrawItem& item, SDL_Texture* tex, const Cover& cover);
    // Adds a quad to the batch of its texture (texture coordinates 0..1).
    void push(SDL_Texture* tex, const Vec2 quad[4], const Color& color, const Vec2 uv[4]);
    bool upload(const Texture& tex, Cached& slot);
    void flush(SDL_Texture* tex);
    void evictIdle();

    SDL_Renderer* renderer_;
    uint32_t format_ = 0;  // pixel format of uploaded textures
    int maxWidth_ = 0, maxHeight_ = 0;
    bool software_ = false;          // SDL's software renderer
    int targetW_ = 0, targetH_ = 0;  // the draw's target, while clipping applies (else 0)
    std::unordered_map<uint64_t, Cached> cache_;
    std::unordered_set<uint64_t> rejected_;  // ids already logged as unusable
    struct Batch;                            // vertices and indices of the run being collected
    std::unique_ptr<Batch> batch_;
    SDL_Texture* current_ = nullptr;  // the texture of the batch being collected
    std::vector<Column> columns_;
    SDL_Texture* scratch_ = nullptr;  // a target one pixel wide, to stretch columns in
    int scratchHeight_ = 0;
    uint64_t frame_ = 0;
    Stats stats_;
};

}  // namespace eng
