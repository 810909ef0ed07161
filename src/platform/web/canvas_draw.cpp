/*
 * Turns a draw list into one buffer of fixed-size float commands for the page, sending no more
 * than the screen areas that changed when that is cheaper. Each call of draw builds a command and
 * a pixel box for every visible item, compares them in order with the previous frame's, and marks
 * the tiles under the differences. The marked tiles are joined into rectangles, and each rectangle
 * is sent followed by the items that overlap it. Texture images live in a cache shared by all
 * frames, stamped with a frame number so that idle ones can be dropped. The comparison holds only
 * while the canvas keeps its size and pixels, so a change of either forces a whole frame.
 */
#include "platform/web/canvas_draw.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log.h"

// clang-format off
EM_JS(int, tovik_js_new_image, (), { return Module.tovikWeb.newImage(); });
EM_JS(void, tovik_js_release_image, (int handle), { Module.tovikWeb.releaseImage(handle); });
EM_JS(int, tovik_js_upload_image, (int handle, const void* rgba, int w, int h, int opaque), {
    return Module.tovikWeb.uploadImage(handle, rgba, w, h, opaque !== 0) ? 1 : 0;
});
EM_JS(void, tovik_js_draw, (const float* commands, int count, int clearRgb), {
    Module.tovikWeb.draw(commands, count, clearRgb);
});
EM_JS(int, tovik_js_canvas_reset, (), { return Module.tovikWeb.takeReset() ? 1 : 0; });
// clang-format on

namespace eng {

namespace {

// Doubles as the mask for the low 24 bits of a cache key, where an untinted image has all bits
// set.
constexpr uint32_t kWhite = 0xFFFFFF;
// Command kinds, as web_runtime.js reads them.
constexpr float kFill = 0, kImage = 1, kRegion = 2;
// Pixels around an item's quad that its edge blending may touch.
constexpr int kMargin = 2;
// How far ahead the frame comparison looks for an item that moved in the list.
constexpr size_t kResync = 8;
// A frame with more of its tiles damaged than this is drawn whole.
constexpr double kWholeShare = 0.55;
// ... and so is one whose regions would send more than this many times the commands of the
// whole frame (an item is sent once for every region it is in; browsers take about as long
// for a clipped draw as for a whole one).
constexpr double kWholeCommands = 1.5;

// Clamps before scaling, so the result fits a byte: 0.5 gives 127.5, which rounds to 128.
uint32_t channel(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    if (v >= 1.f) return 255;
    return uint32_t(std::lround(v * 255.f));
}

uint32_t rgbOf(const Color& c) { return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b); }

// The corners end up converted to int for the pixel box, which is undefined for NaN or infinity.
// The colour's r, g and b need no test because channel maps such values to 0 or 255.
bool finite(const DrawItem& it) {
    for (const Vec2& v : it.quad)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return std::isfinite(it.src.x) && std::isfinite(it.src.y) && std::isfinite(it.src.w) &&
           std::isfinite(it.src.h) && std::isfinite(it.color.a);
}

// Multiplies straight-alpha RGBA (0xAABBGGRR) by rgb (0xRRGGBB) into out.
void tint(const Pixels& in, uint32_t rgb, std::vector<uint32_t>& out) {
    // The two formats order their channels oppositely: red is the top byte of rgb but the low byte
    // of a pixel.
    const uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const uint32_t p = in[i];
        // Adding 127 before the division rounds to nearest: 200 times 128 is 25600, and 25727 /
        // 255 gives 100. Alpha is copied unchanged, so an opaque texture stays opaque when tinted.
        const uint32_t pr = ((p & 255) * r + 127) / 255;
        const uint32_t pg = ((p >> 8 & 255) * g + 127) / 255;
        const uint32_t pb = ((p >> 16 & 255) * b + 127) / 255;
        out[i] = (p & 0xFF000000u) | pb << 16 | pg << 8 | pr;
    }
}

}  // namespace

// Compares the floats bit by bit, so 0 and -0 count as different, which costs a redraw but no
// wrong pixels. The box is left out because it follows from the command and the canvas size, and a
// new size skips the comparison. The version makes a repainted texture differ even when its
// command comes out the same.
bool CanvasDraw::Drawn::same(const Drawn& o) const {
    return key == o.key && version == o.version && std::memcmp(cmd, o.cmd, sizeof cmd) == 0;
}

CanvasDraw::~CanvasDraw() {
    for (auto& [key, img] : cache_)
        if (img.handle) tovik_js_release_image(img.handle);
}

// Needs the pixels to have been fetched already. A texture that stays unusable is logged once,
// since its id remains in rejected_; becoming usable removes the id, so a later failure is logged
// again.
bool CanvasDraw::usable(const Texture& tex) {
    std::string why;
    if (tex.width <= 0 || tex.height <= 0)
        why = "it is empty";
    else if (tex.pixels.size() != size_t(tex.width) * size_t(tex.height))
        why = "it holds " + std::to_string(tex.pixels.size()) + " pixels for " + std::to_string(tex.width) +
              " x " + std::to_string(tex.height);
    if (why.empty()) {
        rejected_.erase(tex.id);
        return true;
    }
    if (rejected_.insert(tex.id).second)
        logLine("draw: texture " + std::to_string(tex.id) + " not drawn: " + why);
    return false;
}

const CanvasDraw::Image* CanvasDraw::imageFor(const Texture& tex, uint32_t rgb, bool upload) {
    // The low 24 bits are the colour and the bits above are the texture id, so id 5 tinted pure
    // red is 0x5FF0000 and each tint has its own entry.
    const uint64_t key = tex.id << 24 | rgb;
    auto it = cache_.find(key);
    const bool current = it != cache_.end() && it->second.version == tex.version &&
                         it->second.width == tex.width && it->second.height == tex.height;
    // An entry without a handle is enough when the caller asks for no upload, as it then needs
    // just the uniform flag and the colour.
    if (current && (it->second.handle || it->second.uniform || !upload)) {
        it->second.lastUsed = frameNo_;
        return &it->second;
    }
    tex.fetchPixels();  // a picture made elsewhere is waited for; its pixels stay for the tinted copies
    if (!usable(tex)) return nullptr;
    Image& img = cache_[key];
    img.lastUsed = frameNo_;
    if (!current) {
        // Must come before the entry is reset, because the old size says how many pixels to take
        // off the total.
        if (img.handle && rgb != kWhite) tintedPixels_ -= size_t(img.width) * size_t(img.height);
        if (img.handle) tovik_js_release_image(img.handle);
        img = Image{};
        img.lastUsed = frameNo_;
        img.width = tex.width;
        img.height = tex.height;
        img.version = tex.version;
        img.opaque = true;
        img.uniform = true;
        // There is a first pixel because usable refuses empty textures. The scan reads the
        // untinted pixels, and its opaque result also holds for a tinted copy.
        img.colour = tex.pixels[0];
        for (uint32_t p : tex.pixels) {
            img.opaque = img.opaque && (p >> 24) == 255;
            img.uniform = img.uniform && p == img.colour;
        }
    }
    // A texture of one colour is drawn as a fill: nothing to upload.
    if (!upload || img.uniform) return &img;
    // The entry has no handle at this point: a current one with a handle returned early, and an
    // outdated one was released above.
    img.handle = tovik_js_new_image();
    const void* data = tex.pixels.data();
    if (rgb != kWhite) {
        tint(tex.pixels, rgb, scratch_);
        data = scratch_.data();
    }
    if (!tovik_js_upload_image(img.handle, data, tex.width, tex.height, img.opaque ? 1 : 0)) {
        // Dropping the entry keeps a handle without pixels from passing as current, so the next
        // request tries the upload again.
        tovik_js_release_image(img.handle);
        cache_.erase(key);
        if (rejected_.insert(tex.id).second)
            logLine("draw: texture " + std::to_string(tex.id) + " not drawn: the page cannot take it");
        return nullptr;
    }
    // Counted after the upload succeeded, to match the subtractions, which apply to tinted entries
    // that hold a handle.
    if (rgb != kWhite) tintedPixels_ += tex.pixels.size();
    ++stats_.uploads;
    return &img;
}

// Scans the cache every 60th frame, so an image goes 301 to 360 frames after its last use: one
// last used in frame 59 goes in frame 360, one from frame 60 in frame 420.
void CanvasDraw::evictIdle() {
    if (frameNo_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frameNo_ - it->second.lastUsed > uint64_t(kIdleFrames)) {
            if (it->second.handle) {
                if ((it->first & kWhite) != kWhite)
                    tintedPixels_ -= size_t(it->second.width) * size_t(it->second.height);
                tovik_js_release_image(it->second.handle);
            }
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Marks each tile the box touches, rounding its exclusive end up: x from 30 to 70 covers tiles 0
// to 2. The box must already be clamped to the canvas, since the start is used as an index
// unchecked.
void CanvasDraw::damage(const int box[4]) {
    const int tx0 = box[0] / kTile, ty0 = box[1] / kTile;
    const int tx1 = std::min(tilesX_, (box[2] + kTile - 1) / kTile);
    const int ty1 = std::min(tilesY_, (box[3] + kTile - 1) / kTile);
    for (int ty = ty0; ty < ty1; ++ty)
        std::fill(tiles_.begin() + ty * tilesX_ + tx0, tiles_.begin() + ty * tilesX_ + tx1, uint8_t(1));
}

// Walks both lists in drawing order, because order decides what covers what. With A B C before and
// A C now, B meets C, the look-ahead finds C one further on in the old list, and B's box alone is
// damaged.
void CanvasDraw::diff() {
    const size_t n = last_.size(), m = frame_.size();
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && last_[i].same(frame_[j])) {
            ++i;
            ++j;
            continue;
        }
        // An item or a few that appeared or went: find where the lists meet again.
        bool met = false;
        // Tries the shortest gap first, so that as few items as possible are taken as gone or new.
        for (size_t k = 1; k <= kResync && !met; ++k) {
            if (j < m && i + k < n && last_[i + k].same(frame_[j])) {
                for (size_t t = i; t < i + k; ++t) damage(last_[t].box);
                i += k;
                met = true;
            } else if (i < n && j + k < m && last_[i].same(frame_[j + k])) {
                for (size_t t = j; t < j + k; ++t) damage(frame_[t].box);
                j += k;
                met = true;
            }
        }
        if (met) continue;
        // Without a meeting point the pair counts as changed in place: the old box must be wiped
        // and the new one painted. This also uses up the tail when one list is longer.
        if (i < n) damage(last_[i++].box);
        if (j < m) damage(frame_[j++].box);
    }
}

std::vector<CanvasDraw::Region> CanvasDraw::damagedRegions() const {
    // Runs of damaged tiles along each row, then runs of equal spans down the rows.
    std::vector<Region> open, done;
    for (int ty = 0; ty < tilesY_; ++ty) {
        std::vector<Region> row;
        const uint8_t* t = tiles_.data() + ty * tilesX_;
        for (int tx = 0; tx < tilesX_;) {
            if (!t[tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX_ && t[end]) ++end;
            row.push_back({tx, ty, end, ty + 1});
            tx = end;
        }
        std::vector<Region> next;
        // A run that spans the same columns as a region ending just above extends it. Regions left
        // in open after this were not continued and are finished. Tiles 1 to 3 damaged in rows 2
        // and 3 give a single region, in pixels 32, 64 to 128, 128.
        for (Region& r : row) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Region& o) {
                return o.x0 == r.x0 && o.x1 == r.x1 && o.y1 == ty;
            });
            if (same != open.end()) {
                same->y1 = ty + 1;
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back(r);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // The last column and row of tiles may stick out past the canvas, so the ends are cut to its
    // size.
    for (Region& r : done)
        r = {r.x0 * kTile, r.y0 * kTile, std::min(width_, r.x1 * kTile), std::min(height_, r.y1 * kTile)};
    return done;
}

void CanvasDraw::emitRegion(const Region& r) {
    // The fields not listed are zero. The last one listed carries the whole flag, so stats_.whole
    // must be settled before this is called.
    const float cmd[kStride] = {kRegion,
                                0,
                                float(r.x0),
                                float(r.y0),
                                float(r.x1 - r.x0),
                                float(r.y1 - r.y0),
                                stats_.whole ? 1.f : 0.f};
    commands_.insert(commands_.end(), cmd, cmd + kStride);
    ++stats_.regions;
}

void CanvasDraw::emit(const Drawn& d) {
    commands_.insert(commands_.end(), d.cmd, d.cmd + kStride);
    ++stats_.drawn;
}

void CanvasDraw::draw(const DrawList& list, bool whole) {
    ++frameNo_;
    stats_ = Stats{};
    frame_.clear();
    frame_.reserve(list.items.size());
    const bool reset = tovik_js_canvas_reset() != 0;
    const int w = std::max(list.width, 0), h = std::max(list.height, 0);
    for (const DrawItem& item : list.items) {
        if (!(item.color.a > 0.f) || !finite(item)) continue;
        const Vec2 tl = item.quad[0], tr = item.quad[1], bl = item.quad[3];
        // The edges from the top left corner form a matrix that takes the unit square to the quad:
        // (a, b) is the top edge, (c, d) the left edge and (e, f) the corner.
        float a = tr.x - tl.x, b = tr.y - tl.y, c = bl.x - tl.x, d = bl.y - tl.y, e = tl.x, f = tl.y;
        if (b == 0.f && c == 0.f) {
            // Along the axes: whole pixels, so neighbours meet without a blended seam. A sliver
            // thinner than a pixel keeps its size and is drawn blended.
            const float x0 = std::round(tl.x), x1 = std::round(tr.x);
            const float y0 = std::round(tl.y), y1 = std::round(bl.y);
            // Edges are rounded rather than sizes: a tile from 10.4 to 20.6 becomes 10 to 21, and
            // its neighbour starting at 20.6 also starts at 21.
            if (x1 != x0) {
                a = x1 - x0;
                e = x0;
            }
            if (y1 != y0) {
                d = y1 - y0;
                f = y0;
            }
        }
        if (a * d - b * c == 0.f) continue;  // nothing to cover
        Drawn dr;
        uint32_t rgb = rgbOf(item.color);
        float alpha = item.color.a >= 1.f ? 1.f : item.color.a;
        float kind = kFill, handle = 0, sw = 1, sh = 1;
        if (item.texture) {
            // The matrix is divided by these sizes below, so they must be above zero.
            if (!(item.src.w > 0.f) || !(item.src.h > 0.f)) continue;
            // Runs for every textured item, including those that turn out unchanged, which keeps
            // their images from being evicted while in use.
            const Image* base = imageFor(*item.texture, kWhite, rgb == kWhite);
            if (!base) continue;
            dr.version = item.texture->version;
            if (base->uniform) {
                // One colour: a fill of it, times the item's colour.
                const uint32_t p = base->colour;
                // Multiplies before rounding, so the result is rounded once: an opaque red texture
                // under a red of 0.5 gives 0x800000.
                rgb = channel(float(p & 255) / 255.f * item.color.r) << 16 |
                      channel(float(p >> 8 & 255) / 255.f * item.color.g) << 8 |
                      channel(float(p >> 16 & 255) / 255.f * item.color.b);
                alpha *= float(p >> 24) / 255.f;
                if (!(alpha > 0.f)) continue;
            } else {
                const Image* img = rgb == kWhite ? base : imageFor(*item.texture, rgb, true);
                if (!img) continue;
                kind = kImage;
                handle = float(img->handle);
                dr.key = item.texture->id << 24 | rgb;
                // The source rectangle maps to the quad in its own pixel units.
                sw = item.src.w;
                sh = item.src.h;
                // A quad 200 pixels wide showing 50 source pixels gets a scale of 4 per source
                // pixel.
                a /= sw;
                b /= sw;
                c /= sh;
                d /= sh;
            }
        }
        // The pixels it may touch; off the canvas it is left out.
        const float xs[4] = {e, e + a * sw, e + c * sh, e + a * sw + c * sh};
        const float ys[4] = {f, f + b * sw, f + d * sh, f + b * sw + d * sh};
        const float minX = std::min({xs[0], xs[1], xs[2], xs[3]}),
                    maxX = std::max({xs[0], xs[1], xs[2], xs[3]});
        const float minY = std::min({ys[0], ys[1], ys[2], ys[3]}),
                    maxY = std::max({ys[0], ys[1], ys[2], ys[3]});
        if (maxX <= 0.f || maxY <= 0.f || minX >= float(w) || minY >= float(h)) continue;
        // Clamping keeps damage within the tile grid. An item from 10.4 to 20.2 gets the range 8
        // to 23.
        dr.box[0] = std::max(0, int(std::floor(minX)) - kMargin);
        dr.box[1] = std::max(0, int(std::floor(minY)) - kMargin);
        dr.box[2] = std::min(w, int(std::ceil(maxX)) + kMargin);
        dr.box[3] = std::min(h, int(std::ceil(maxY)) + kMargin);
        // A float holds whole numbers up to 24 bits exactly, so the packed colour survives the
        // conversion.
        const float cmd[kStride] = {kind, handle, item.src.x, item.src.y, sw, sh,    a,
                                    b,    c,      d,          e,          f,  alpha, float(rgb)};
        std::memcpy(dr.cmd, cmd, sizeof cmd);
        frame_.push_back(dr);
    }
    stats_.items = frame_.size();

    const uint32_t clear = rgbOf(list.clear);
    stats_.whole = whole || reset || w != width_ || h != height_ || clear != clear_;
    // Stored before the regions are built, which are cut to this size.
    width_ = w;
    height_ = h;
    clear_ = clear;
    std::vector<Region> regions;
    if (!stats_.whole) {
        tilesX_ = (w + kTile - 1) / kTile;
        tilesY_ = (h + kTile - 1) / kTile;
        tiles_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
        diff();
        const size_t damaged = size_t(std::count(tiles_.begin(), tiles_.end(), uint8_t(1)));
        // A 1080 x 1920 canvas has 34 x 60 = 2040 tiles, so more than 1122 damaged ones lead to a
        // whole frame.
        if (double(damaged) > kWholeShare * double(tiles_.size()))
            stats_.whole = true;
        else
            regions = damagedRegions();
    }

    commands_.clear();
    if (stats_.whole) {
        emitRegion({0, 0, w, h});
        for (const Drawn& d : frame_) emit(d);
    } else {
        // Items follow their region in list order, so overlaps blend as in a whole frame. Regions
        // share no tile, so no pixel is repainted twice by an item that lies in several.
        for (const Region& r : regions) {
            emitRegion(r);
            for (const Drawn& d : frame_)
                if (d.box[0] < r.x1 && r.x0 < d.box[2] && d.box[1] < r.y1 && r.y0 < d.box[3]) emit(d);
        }
        // The cost is known only once the regions are filled: with 100 items, 151 commands are
        // thrown away and rebuilt as a whole frame. The counters restart because the emit methods
        // add to them.
        if (double(stats_.drawn) > kWholeCommands * double(frame_.size())) {
            commands_.clear();
            stats_.drawn = stats_.regions = 0;
            stats_.whole = true;
            emitRegion({0, 0, w, h});
            for (const Drawn& d : frame_) emit(d);
        }
    }
    // An unchanged frame has no commands and leaves the canvas alone. The count passed is in
    // commands, not floats.
    if (!commands_.empty()) tovik_js_draw(commands_.data(), int(commands_.size() / kStride), int(clear));
    // Done even when nothing was sent, so the next call compares with this frame; the old list's
    // memory is reused.
    last_.swap(frame_);
    evictIdle();
}

}  // namespace eng
