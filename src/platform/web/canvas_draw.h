#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/draw_list.h"

namespace eng {

// Draws draw lists on the page's Canvas2D canvas: the clear colour, then every item as a
// parallelogram (the engine's quads are affine images of their source rectangle), alpha-
// blended, its colour multiplying the texture's as on the desktop.
//
// The items of a frame go to the page in one call, as a buffer of floats in the program's
// memory. Each texture is uploaded once per Texture::id and version as a canvas of its
// own (marked opaque when every pixel is, so the browser need not blend it); a texture of
// one colour is drawn as a filled shape instead. An item whose colour is not white draws
// from a copy of its texture with that colour multiplied in, made on first use and cached
// like the texture. Images not drawn for kIdleFrames frames are dropped. Quads whose
// sides run along the pixel axes are snapped to whole pixels, so that rows and tiles laid
// edge to edge show no seams.
//
// The canvas keeps its pixels between frames, so only what changed is drawn again: the
// items are compared with the last frame's, the screen tiles under every item that
// appeared, went or changed are cleared, and the items over them are drawn again, clipped
// to them. A frame like the last draws nothing; a frame that changes most of the screen
// (or follows a resize), or whose regions would send many more commands than drawing it
// whole, is drawn whole.
class CanvasDraw {
public:
    static constexpr int kIdleFrames = 300;
    static constexpr int kStride = 14;  // floats per command, as web_runtime.js reads them
    static constexpr int kTile = 32;    // pixels per side of a damage tile

    CanvasDraw() = default;
    ~CanvasDraw();
    CanvasDraw(const CanvasDraw&) = delete;
    CanvasDraw& operator=(const CanvasDraw&) = delete;

    // Draws the list over what the last call left on the canvas (see above); with `whole`,
    // or when the canvas was reset, every item is drawn.
    void draw(const DrawList& list, bool whole = false);

    struct Stats {
        size_t items = 0;    // items in the frame
        size_t drawn = 0;    // commands sent to the page (an item once per region it is in)
        size_t regions = 0;  // rectangles drawn again (1 for a whole frame)
        bool whole = false;  // the frame was drawn whole
        size_t uploads = 0;  // images uploaded by it (textures and coloured copies)
    };
    const Stats& lastStats() const { return stats_; }
    size_t cachedImages() const { return cache_.size(); }
    // Pixels held by coloured copies.
    size_t tintedPixels() const { return tintedPixels_; }

private:
    struct Image {
        int handle = 0;
        int width = 0, height = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;   // every pixel has alpha 255
        bool uniform = false;  // every pixel is `colour`: drawn as a fill
        uint32_t colour = 0;   // 0xAABBGGRR
    };
    // What an item drew: its command and where, for comparing frames.
    struct Drawn {
        uint64_t key = 0;  // image key, 0 for a fill
        uint32_t version = 0;
        float cmd[kStride];
        int box[4];  // pixels it may touch: x0, y0, x1, y1 (exclusive)
        bool same(const Drawn& o) const;
    };
    struct Region {
        int x0, y0, x1, y1;
    };
    // The image for the texture multiplied by rgb (0xRRGGBB; 0xFFFFFF: as it is), with its
    // pixels on the page when `upload` says so and it is not of one colour; null if the
    // texture cannot be drawn. A coloured copy is made from the pixels; the texture itself
    // is uploaded only when it is drawn white.
    const Image* imageFor(const Texture& tex, uint32_t rgb, bool upload);
    bool usable(const Texture& tex);
    void evictIdle();
    void damage(const int box[4]);
    void diff();
    std::vector<Region> damagedRegions() const;
    void emitRegion(const Region& r);
    void emit(const Drawn& d);

    std::unordered_map<uint64_t, Image> cache_;  // key: id << 24 | rgb
    std::unordered_set<uint64_t> rejected_;      // texture ids logged as unusable
    std::vector<Drawn> frame_, last_;
    std::vector<float> commands_;
    std::vector<uint32_t> scratch_;
    std::vector<uint8_t> tiles_;  // damaged tiles of this frame
    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    uint32_t clear_ = 0xFFFFFFFFu;  // 0xRRGGBB of the last frame; never a real one at first
    size_t tintedPixels_ = 0;
    uint64_t frameNo_ = 0;
    Stats stats_;
};

}  // namespace eng
