#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// RGBA8 pixels, row 0 at the top of the image. Sprite rectangles measure y up from the
// bottom row, as the art tools do.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAABBGGRR (little-endian RGBA bytes)
    uint64_t id = nextId();        // identity for backend caches
    uint32_t version = 0;          // bump after editing pixels

    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    static uint64_t nextId() {
        // One count for the process, not engine state: backends cache uploads by id, and
        // an id must never come back while a cache may hold it.
        static uint64_t counter = 0;
        return ++counter;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
