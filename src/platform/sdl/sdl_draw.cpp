#include "platform/sdl/sdl_draw.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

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
uint32_t rgbaToArgb(uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); }

bool finiteItem(const DrawItem& it) {
    for (const Vec2& v : it.quad)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return std::isfinite(it.src.x) && std::isfinite(it.src.y) && std::isfinite(it.src.w) &&
           std::isfinite(it.src.h);
}

// SDL's software renderer interpolates a turned triangle's texture coordinates in 32-bit
// integers: (twice its width x twice its height) x (the largest texel coordinate) must stay
// below 2^31, or the texels it reads wrap into other memory (a 600-texel light burst drawn
// a little under 1000 pixels wide, turned, already goes over). Such a quad is drawn as a
// grid of smaller ones with the same mapping. (Quads square to the screen take its blit.)
int gridFor(const DrawItem& item) {
    const bool square = item.quad[0].y == item.quad[1].y && item.quad[0].x == item.quad[3].x;
    if (!item.texture || square) return 1;
    const Vec2 a{item.quad[1].x - item.quad[0].x, item.quad[1].y - item.quad[0].y};
    const Vec2 b{item.quad[3].x - item.quad[0].x, item.quad[3].y - item.quad[0].y};
    const double area = 4.0 * std::abs(double(a.x) * b.y - double(a.y) * b.x);
    const double texel = std::max(double(item.src.x + item.src.w), double(item.src.y + item.src.h));
    const double load = area * std::max(texel, 1.0) / double(1 << 29);  // a quarter of the limit
    return load <= 1 ? 1 : std::min(64, int(std::ceil(std::sqrt(load))));
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer) : renderer_(renderer), batch_(std::make_unique<Batch>()) {
    format_ = SDL_PIXELFORMAT_ABGR8888;
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxWidth_ = info.max_texture_width;
        maxHeight_ = info.max_texture_height;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Prefer the renderer's own layout so that it need not convert on every blit.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) format_ = SDL_PIXELFORMAT_ARGB8888;
    }
}

SdlDraw::~SdlDraw() { dropAll(); }

void SdlDraw::dropAll() {
    for (auto& [id, slot] : cache_)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    cache_.clear();
    rejected_.clear();
    for (Column& c : columns_)
        if (c.strip) SDL_DestroyTexture(c.strip);
    columns_.clear();
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    scratchHeight_ = 0;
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
            logLine("draw: cannot create a " + std::to_string(tex.width) + " x " +
                    std::to_string(tex.height) + " texture: " + SDL_GetError());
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
    slot.uniform = std::all_of(px.begin(), px.end(), [&](uint32_t p) { return p == px[0]; });
    slot.rowUniform = true;
    for (int y = 0; y < tex.height && slot.rowUniform; ++y) {
        const uint32_t* row = px.data() + size_t(y) * size_t(tex.width);
        slot.rowUniform = std::all_of(row, row + tex.width, [&](uint32_t p) { return p == row[0]; });
    }
    ++stats_.uploads;
    return true;
}

const SdlDraw::Cached* SdlDraw::textureFor(const Texture& tex) {
    auto it = cache_.find(tex.id);
    if (it != cache_.end() && it->second.version == tex.version && it->second.width == tex.width &&
        it->second.height == tex.height && it->second.texture) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (rejected_.count(tex.id)) {
        // Given up on this version; a new version gets another try.
        if (it != cache_.end() && it->second.version == tex.version) {
            it->second.lastUsed = frame_;
            return nullptr;
        }
        rejected_.erase(tex.id);
    }
    auto reject = [&](const std::string& why) -> const Cached* {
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
        return reject(std::to_string(tex.width) + " x " + std::to_string(tex.height) +
                      " is above the renderer's " + std::to_string(maxWidth_) + " x " +
                      std::to_string(maxHeight_));
    Cached& slot = cache_[tex.id];
    slot.lastUsed = frame_;
    if (!upload(tex, slot)) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        slot = Cached{};
        return reject("the upload failed");
    }
    tex.releasePixels();  // the renderer has its own copy now
    return &slot;
}

bool SdlDraw::crossesTarget(const DrawItem& item, Cover& cover) const {
    if (targetW_ <= 0 || targetH_ <= 0) return false;
    const Vec2* q = item.quad;
    // Upright, corners from the top left: the renderer takes it for a rectangle from
    // corner 0 to corner 2.
    if (!(q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x && q[0].x < q[1].x &&
          q[0].y < q[3].y))
        return false;
    const float limit = 1e9f;
    for (int i : {0, 2})
        if (!(std::fabs(q[i].x) < limit && std::fabs(q[i].y) < limit)) return false;
    // Its corner and size, each cut to whole pixels as that renderer does.
    cover = {int64_t(q[0].x), int64_t(q[0].y), int64_t(q[2].x - q[0].x), int64_t(q[2].y - q[0].y)};
    return !(cover.x >= 0 && cover.y >= 0 && cover.x + cover.w <= targetW_ && cover.y + cover.h <= targetH_);
}

void SdlDraw::clipToTarget(const DrawItem& item, const Cover& c, DrawItem& out) const {
    const int64_t x0 = std::max<int64_t>(c.x, 0), y0 = std::max<int64_t>(c.y, 0);
    const int64_t x1 = std::min<int64_t>(c.x + c.w, targetW_), y1 = std::min<int64_t>(c.y + c.h, targetH_);
    out = item;
    if (x1 <= x0 || y1 <= y0) {
        out.color.a = 0;  // nothing of it is inside
        return;
    }
    const float l = float(x0), t = float(y0), r = float(x1), b = float(y1);
    out.quad[0] = {l, t};
    out.quad[1] = {r, t};
    out.quad[2] = {r, b};
    out.quad[3] = {l, b};
}

namespace {
// Texture coordinates of an item, as they go to the renderer.
// They are kept inside the texture: SDL refuses a whole batch of geometry for one
// coordinate outside 0..1 (a floor record out of range in a city file would hide every
// quad drawn with it), so a rectangle that reaches past the texture shows its edge instead.
void uvOf(const DrawItem& item, Vec2 uv[4]) {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (item.texture) {
        const float tw = float(item.texture->width), th = float(item.texture->height);
        auto inside = [](float t) { return std::clamp(t, 0.f, 1.f); };
        u0 = inside(item.src.x / tw);
        v0 = inside(item.src.y / th);
        u1 = inside((item.src.x + item.src.w) / tw);
        v1 = inside((item.src.y + item.src.h) / th);
    }
    uv[0] = {u0, v0};
    uv[1] = {u1, v0};
    uv[2] = {u1, v1};
    uv[3] = {u0, v1};
}
}  // namespace

const SdlDraw::Column* SdlDraw::columnFor(const DrawItem& item, SDL_Texture* tex, const Cover& c) {
    Vec2 uv[4];
    uvOf(item, uv);
    const int64_t from = std::max<int64_t>(c.y, 0), to = std::min<int64_t>(c.y + c.h, targetH_);
    for (Column& col : columns_)
        if (col.texture == item.texture->id && col.version == item.texture->version && col.u0 == uv[0].x &&
            col.v0 == uv[0].y && col.u1 == uv[2].x && col.v1 == uv[2].y && col.y == c.y && col.h == c.h &&
            col.from == from && col.rows == to - from) {
            col.lastUsed = frame_;
            return &col;
        }
    if (format_ != SDL_PIXELFORMAT_ARGB8888 || to <= from) return nullptr;
    // Stretched as the renderer stretches the whole quad: the same rows and heights, drawn
    // unblended into a target one pixel wide that it crosses (so that it goes the same way).
    if (!scratch_ || scratchHeight_ != targetH_) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratch_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, targetH_);
        scratchHeight_ = scratch_ ? targetH_ : 0;
        if (!scratch_) return nullptr;
    }
    int stripHeight = 1;
    while (stripHeight < to - from) stripHeight *= 2;
    SDL_Texture* strip = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kColumnWidth, stripHeight);
    if (!strip) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    std::vector<uint32_t> rows(size_t(to - from));
    bool ok = SDL_SetRenderTarget(renderer_, scratch_) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Vertex v[4];
        const float x[4] = {-1, 2, 2, -1};
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{x[i], item.quad[i].y}, white, {uv[i].x, uv[i].y}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        const SDL_Rect read{0, int(from), 1, int(to - from)};
        ok = SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6) == 0 &&
             SDL_RenderReadPixels(renderer_, &read, SDL_PIXELFORMAT_ARGB8888, rows.data(), 4) == 0;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (SDL_SetRenderTarget(renderer_, target) != 0) ok = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::vector<uint32_t> px(size_t(kColumnWidth) * size_t(stripHeight), 0);
    for (size_t r = 0; r < rows.size(); ++r)
        std::fill_n(px.begin() + ptrdiff_t(r) * kColumnWidth, kColumnWidth, rows[r]);
    ok = ok && SDL_UpdateTexture(strip, nullptr, px.data(), kColumnWidth * 4) == 0;
    if (!ok) {
        SDL_DestroyTexture(strip);
        return nullptr;
    }
    SDL_SetTextureBlendMode(strip, SDL_BLENDMODE_BLEND);
    Column col;
    col.texture = item.texture->id;
    col.version = item.texture->version;
    col.u0 = uv[0].x;
    col.v0 = uv[0].y;
    col.u1 = uv[2].x;
    col.v1 = uv[2].y;
    col.y = c.y;
    col.h = c.h;
    col.from = from;
    col.rows = to - from;
    col.strip = strip;
    col.stripHeight = stripHeight;
    col.lastUsed = frame_;
    // A few are kept (a sky or two at their heights); one of a zoom stands a frame.
    if (columns_.size() >= kColumnsKept) {
        auto oldest =
            std::min_element(columns_.begin(), columns_.end(),
                             [](const Column& a, const Column& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(oldest->strip);
        columns_.erase(oldest);
    }
    columns_.push_back(col);
    return &columns_.back();
}

bool SdlDraw::drawFromColumn(const DrawItem& item, SDL_Texture* tex, const Cover& c) {
    if (c.w <= 0 || c.h <= 0) return false;
    const int64_t x0 = std::max<int64_t>(c.x, 0), x1 = std::min<int64_t>(c.x + c.w, targetW_);
    if (x1 <= x0) return false;
    flush(current_);  // the column may be stretched through the renderer
    current_ = nullptr;
    const Column* col = columnFor(item, tex, c);
    if (!col) return false;
    // Unscaled: whole pixels and texture coordinates that are exact fractions of powers of two.
    const float t = float(col->from), b = float(col->from + col->rows);
    const float v1 = float(col->rows) / float(col->stripHeight);
    for (int64_t x = x0; x < x1; x += kColumnWidth) {
        const int64_t w = std::min<int64_t>(kColumnWidth, x1 - x);
        const Vec2 quad[4] = {{float(x), t}, {float(x + w), t}, {float(x + w), b}, {float(x), b}};
        const float u1 = float(w) / float(kColumnWidth);
        const Vec2 uv[4] = {{0, 0}, {u1, 0}, {u1, v1}, {0, v1}};
        push(col->strip, quad, item.color, uv);
    }
    ++stats_.unscaled;
    return true;
}

void SdlDraw::push(SDL_Texture* tex, const Vec2 quad[4], const Color& color, const Vec2 uv[4]) {
    if (tex != current_) {
        flush(current_);
        current_ = tex;
    }
    const SDL_Color col = toSdl(color);
    int base = int(batch_->vertices.size());
    for (int i = 0; i < 4; ++i)
        batch_->vertices.push_back(SDL_Vertex{{quad[i].x, quad[i].y}, col, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch_->indices.push_back(base + i);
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
    columns_.erase(std::remove_if(columns_.begin(), columns_.end(),
                                  [&](const Column& c) {
                                      if (frame_ - c.lastUsed <= uint64_t(kIdleFrames)) return false;
                                      SDL_DestroyTexture(c.strip);
                                      return true;
                                  }),
                   columns_.end());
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

    // Clipping keeps the pixels only on the software renderer at scale 1, drawing into a
    // target whose pixels start at the viewport's corner.
    targetW_ = targetH_ = 0;
    if (software_) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        SDL_Rect vp{0, 0, 0, 0};
        SDL_RenderGetViewport(renderer_, &vp);
        if (sx == 1.f && sy == 1.f && vp.x == 0 && vp.y == 0) {
            targetW_ = vp.w;
            targetH_ = vp.h;
        }
    }

    current_ = nullptr;
    DrawItem clipped;
    for (const DrawItem& listed : list.items) {
        if (!(listed.color.a > 0.f) || !finiteItem(listed)) continue;
        const DrawItem* use = &listed;
        SDL_Texture* tex = nullptr;
        if (listed.texture) {
            const Cached* slot = textureFor(*listed.texture);
            if (!slot) continue;
            tex = slot->texture;
            Cover cover;
            if ((slot->uniform || slot->rowUniform) && crossesTarget(listed, cover)) {
                if (slot->uniform) {
                    ++stats_.clipped;
                    clipToTarget(listed, cover, clipped);
                    if (!(clipped.color.a > 0.f)) continue;
                    use = &clipped;
                } else if (drawFromColumn(listed, tex, cover)) {
                    ++stats_.items;
                    continue;
                }
            }
        }
        const DrawItem& item = *use;
        Vec2 uv[4];
        uvOf(item, uv);
        const int n = gridFor(item);
        if (n == 1) {
            push(tex, item.quad, item.color, uv);
        } else {
            // Grid point (i, j) of the quad, i along its top edge and j down its left edge,
            // with the texture coordinates mapped the same way.
            auto lerp = [](Vec2 p, Vec2 q, float t) {
                return Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            };
            auto at = [&](const Vec2 c[4], int i, int j) {
                const float s = float(i) / float(n), t = float(j) / float(n);
                return lerp(lerp(c[0], c[1], s), lerp(c[3], c[2], s), t);
            };
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const Vec2 q[4] = {at(item.quad, i, j), at(item.quad, i + 1, j),
                                       at(item.quad, i + 1, j + 1), at(item.quad, i, j + 1)};
                    const Vec2 t[4] = {at(uv, i, j), at(uv, i + 1, j), at(uv, i + 1, j + 1),
                                       at(uv, i, j + 1)};
                    push(tex, q, item.color, t);
                }
        }
        ++stats_.items;
    }
    flush(current_);
    current_ = nullptr;
    evictIdle();
}

}  // namespace eng
