#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data_source.h"
#include "platform/default_init_allocator.h"

namespace eng {

// Pixels as 0xAABBGGRR (little-endian RGBA bytes). Sized without a value, as by resize(n),
// they are left unset for whatever fills them next.
using Pixels = std::vector<uint32_t, DefaultInitAllocator<uint32_t>>;

// RGBA8 pixels, row 0 at the top of the image. Sprite rectangles measure y up from the
// bottom row, as the art tools do.
//
// A texture made by a job elsewhere has its size from the start and its pixels once they
// are fetched: whatever reads the pixels of a texture that may have a source calls
// fetchPixels() first (the backends do on upload). Textures are always made on the heap,
// and fetching and letting go of pixels counts as using a const texture: the pixels are
// what the source gives.
struct Texture {
    int width = 0;
    int height = 0;
    Pixels pixels;
    uint64_t id = nextId();  // identity for backend caches
    uint32_t version = 0;    // bump after editing pixels
    // Where the pixels are while `pixels` is empty; null for textures that hold their own.
    std::shared_ptr<DataSource<Pixels>> source;

    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}  // transparent
    // A texture whose every pixel its maker sets before anything reads it.
    static std::shared_ptr<Texture> unfilled(int w, int h) {
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        t->pixels.resize(t->pixelCount());
        return t;
    }

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    size_t pixelCount() const { return size_t(width) * size_t(height); }
    // Makes `pixels` hold the picture, from the source if it is elsewhere. Main thread.
    void fetchPixels() const {
        if (source && pixels.empty() && pixelCount() > 0) source->fetch(const_cast<Texture*>(this)->pixels);
    }
    // Lets go of the pixels when the source can give them again (a backend that keeps its
    // own copy calls this after uploading). Main thread.
    void releasePixels() const {
        if (source && !pixels.empty() && source->refetchable())
            Pixels().swap(const_cast<Texture*>(this)->pixels);
    }

    static uint64_t nextId() {
        // One count for the process, not engine state: backends cache uploads by id, and
        // an id must never come back while a cache may hold it. Jobs make textures on
        // worker threads too.
        static std::atomic<uint64_t> counter{0};
        return counter.fetch_add(1, std::memory_order_relaxed) + 1;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
