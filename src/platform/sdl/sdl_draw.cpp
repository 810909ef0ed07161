#include "platform/sdl/sdl_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

#include <stb_image_write.h>

namespace eng {

struct SdlDraw::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool empty() const { return vertices.empty(); }
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

namespace {

Uint8 channel(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    if (v >= 1.f) return 255;
    return Uint8(std::lround(v * 255.f));
}

SDL_Color toSdl(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// 0xAABBGGRR to 0xAARRGGBB.
uint32_t rgbaToArgb(uint32_t p) {
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

bool finiteItem(const DrawItem& it) {
    for (const Vec2& v : it.quad)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return std::isfinite(it.src.x) && std::isfinite(it.src.y) && std::isfinite(it.src.w) &&
           std::isfinite(it.src.h);
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer) : renderer_(renderer), batch_(std::make_unique<Batch>()) {
    format_ = SDL_PIXELFORMAT_ABGR8888;
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxWidth_ = info.max_texture_width;
        maxHeight_ = info.max_texture_height;
        // Prefer the renderer's own layout so that it need not convert on every blit.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) format_ = SDL_PIXELFORMAT_ARGB8888;
    }
}

SdlDraw::~SdlDraw() {
    for (auto& [id, slot] : cache_)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
}

void SdlDraw::dropAll() {
    for (auto& [id, slot] : cache_)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    cache_.clear();
    rejected_.clear();
}

std::vector<uint32_t> SdlDraw::bleedEdges(const Texture& tex) {
    const int w = tex.width, h = tex.height;
    std::vector<uint32_t> out(tex.pixels.begin(), tex.pixels.end());
    if (w <= 0 || h <= 0 || tex.pixels.size() != size_t(w) * size_t(h)) return out;
    // Bilinear filtering reads a 2 x 2 block, so a transparent pixel can only ever be mixed
    // with its 8 direct neighbours: one pass is enough.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = tex.at(x, y);
            if (p >> 24) continue;
            uint32_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if ((dx == 0 && dy == 0) || xx < 0 || xx >= w) continue;
                    uint32_t q = tex.at(xx, yy);
                    uint32_t a = q >> 24;
                    if (!a) continue;
                    sr += (q & 0xffu) * a;
                    sg += ((q >> 8) & 0xffu) * a;
                    sb += ((q >> 16) & 0xffu) * a;
                    sa += a;
                }
            }
            if (!sa) continue;
            out[size_t(y) * size_t(w) + size_t(x)] =
                (sr / sa) | ((sg / sa) << 8) | ((sb / sa) << 16);  // alpha stays 0
        }
    }
    return out;
}

bool SdlDraw::upload(const Texture& tex, Cached& slot) {
    if (slot.texture && (slot.width != tex.width || slot.height != tex.height)) {
        SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    if (!slot.texture) {
        slot.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
        if (!slot.texture) {
            logLine("draw: cannot create a " + std::to_string(tex.width) + " x " + std::to_string(tex.height) +
                    " texture: " + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
        slot.width = tex.width;
        slot.height = tex.height;
    }
    std::vector<uint32_t> px = bleedEdges(tex);
    if (format_ == SDL_PIXELFORMAT_ARGB8888)
        for (uint32_t& p : px) p = rgbaToArgb(p);
    if (SDL_UpdateTexture(slot.texture, nullptr, px.data(), tex.width * 4) != 0) {
        logLine(std::string("draw: cannot upload a texture: ") + SDL_GetError());
        return false;
    }
    slot.version = tex.version;
    ++stats_.uploads;
    return true;
}

SDL_Texture* SdlDraw::textureFor(const Texture& tex) {
    auto it = cache_.find(tex.id);
    if (it != cache_.end() && it->second.version == tex.version && it->second.width == tex.width &&
        it->second.height == tex.height) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (rejected_.count(tex.id)) {
        // Given up on this version; a new version gets another try.
        if (it != cache_.end() && it->second.version == tex.version) {
            it->second.lastUsed = frame_;
            return nullptr;
        }
        rejected_.erase(tex.id);
    }
    auto reject = [&](const std::string& why) -> SDL_Texture* {
        logLine("draw: texture " + std::to_string(tex.id) + " not drawn: " + why);
        rejected_.insert(tex.id);
        Cached& slot = cache_[tex.id];
        slot.version = tex.version;
        slot.lastUsed = frame_;
        return nullptr;
    };
    if (tex.width <= 0 || tex.height <= 0) return reject("it is empty");
    tex.fetchPixels();  // a picture made elsewhere is waited for
    if (tex.pixels.size() != size_t(tex.width) * size_t(tex.height))
        return reject("it holds " + std::to_string(tex.pixels.size()) + " pixels for " +
                      std::to_string(tex.width) + " x " + std::to_string(tex.height));
    if ((maxWidth_ > 0 && tex.width > maxWidth_) || (maxHeight_ > 0 && tex.height > maxHeight_))
        return reject(std::to_string(tex.width) + " x " + std::to_string(tex.height) + " is above the renderer's " +
                      std::to_string(maxWidth_) + " x " + std::to_string(maxHeight_));
    Cached& slot = cache_[tex.id];
    slot.lastUsed = frame_;
    if (!upload(tex, slot)) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        slot = Cached{};
        return reject("the upload failed");
    }
    tex.releasePixels();  // the renderer has its own copy now
    return slot.texture;
}

void SdlDraw::flush(SDL_Texture* tex) {
    if (batch_->empty()) return;
    if (SDL_RenderGeometry(renderer_, tex, batch_->vertices.data(), int(batch_->vertices.size()),
                           batch_->indices.data(), int(batch_->indices.size())) != 0) {
        static bool logged = false;  // once per process: the log is the process's too
        if (!logged) logLine(std::string("draw: geometry failed: ") + SDL_GetError());
        logged = true;
    }
    ++stats_.batches;
    batch_->clear();
}

void SdlDraw::evictIdle() {
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > uint64_t(kIdleFrames)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            rejected_.erase(it->first);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlDraw::savePng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        logLine("screenshot " + path + ": nothing to read");
        return false;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target && SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0) {
        logLine("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        logLine("screenshot " + path + ": cannot read the pixels: " + SDL_GetError());
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        logLine("screenshot " + path + ": cannot write the file");
        return false;
    }
    return true;
}

void SdlDraw::draw(const DrawList& list) {
    ++frame_;
    stats_ = Stats{};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color c = toSdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    // Solid quads take the renderer's blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    SDL_Texture* current = nullptr;
    for (const DrawItem& item : list.items) {
        if (!(item.color.a > 0.f) || !finiteItem(item)) continue;
        SDL_Texture* tex = nullptr;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        if (item.texture) {
            tex = textureFor(*item.texture);
            if (!tex) continue;
            float tw = float(item.texture->width), th = float(item.texture->height);
            u0 = item.src.x / tw;
            v0 = item.src.y / th;
            u1 = (item.src.x + item.src.w) / tw;
            v1 = (item.src.y + item.src.h) / th;
        }
        if (tex != current) {
            flush(current);
            current = tex;
        }
        SDL_Color col = toSdl(item.color);
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        int base = int(batch_->vertices.size());
        for (int i = 0; i < 4; ++i)
            batch_->vertices.push_back(SDL_Vertex{{item.quad[i].x, item.quad[i].y}, col, uv[i]});
        for (int i : {0, 1, 2, 0, 2, 3}) batch_->indices.push_back(base + i);
        ++stats_.items;
    }
    flush(current);
    evictIdle();
}

}  // namespace eng
