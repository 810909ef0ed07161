#include "platform/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <unordered_map>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/log.h"

namespace eng {

namespace {

// The advance is in font units, so it serves any text size once multiplied by that size's scale.
// The box is in pixels at the bake size and has to be scaled by size / bakePx.
struct Glyph {
    int index = 0;              // glyph index in the font
    float advance = 0;          // font units
    int box[4] = {0, 0, 0, 0};  // bitmap box at bake scale, relative to the pen (y down)
    Rect src;                   // atlas rect in pixels; empty for blank glyphs
};

// The characters baked into the atlas: printable ASCII, Latin-1 and a few typographic marks.
std::vector<uint32_t> bakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c <= 126; ++c) cps.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu,
                       0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x00D7u, 0xFFFDu})
        cps.push_back(c);
    // The lists overlap: 0x00D7 also lies in 160 to 255. Without the removal it would be packed
    // twice, and the first place in the atlas would be wasted.
    std::sort(cps.begin(), cps.end());
    cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
    return cps;
}

}  // namespace

struct Font::Impl {
    // info points into these bytes rather than copying them, so they must stay unchanged and alive
    // as long as info is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float bakeScale = 1;
    int ascent = 0, descent = 0, lineGap = 0;  // font units (descent negative)
    std::unordered_map<uint32_t, Glyph> glyphs;
    TexturePtr atlas;
    // Kerning of the glyph pairs met so far: the font's kerning lookup is a search of its
    // tables, far too slow to repeat for every character of every text in every frame.
    mutable std::unordered_map<uint64_t, int> kerning;

    // The order of the pair matters: the left glyph fills the key's high 32 bits and the right one
    // the low 32, so "AV" and "VA" are cached apart. Pairs without kerning are cached too, as 0.
    int kern(int a, int b) const {
        const uint64_t key = uint64_t(uint32_t(a)) << 32 | uint32_t(b);
        auto it = kerning.find(key);
        if (it != kerning.end()) return it->second;
        const int k = stbtt_GetGlyphKernAdvance(&info, a, b);
        kerning.emplace(key, k);
        return k;
    }

    float scaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }

    // Baked glyph for a code point, with '?' standing in for anything not baked.
    const Glyph* find(uint32_t cp) const {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return &it->second;
        it = glyphs.find(uint32_t('?'));
        return it != glyphs.end() ? &it->second : nullptr;
    }

    // Calls f with each glyph, its pen position and the scale, before the pen moves past it. Line
    // breaks are skipped without resetting the pen, so callers split lines themselves. With scale
    // 0.02, advances 600 and 500 and kerning -50, the first glyph is at 0 and the second at 12 - 1
    // = 11.
    template <class F>
    void forEachGlyph(std::string_view text, float size, F&& f) const {
        const float scale = scaleFor(size);
        float pen = 0;
        const Glyph* prev = nullptr;
        size_t i = 0;
        while (i < text.size()) {
            uint32_t cp = Font::decodeUtf8(text, i);
            if (cp == '\n' || cp == '\r') continue;
            const Glyph* g = find(cp);
            if (!g) continue;
            if (prev) pen += float(kern(prev->index, g->index)) * scale;
            f(*g, pen, scale);
            pen += g->advance * scale;
            prev = g;
        }
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// Decodes one character and moves i past it; i must be below s.size(). A bad lead byte, a cut-off
// sequence or a wrong continuation byte gives 0xFFFD and moves i by one byte only, so decoding
// picks up again at the next byte and the loop always advances.
uint32_t Font::decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(s[k])); };
    uint32_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3 A9,
    // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint32_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    // The smallest value each length may encode. C0 AF decodes to 0x2F, below 0x80, so this
    // overlong form is refused, as are surrogates and values past 0x10FFFF. Here i has already
    // passed the whole sequence.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

std::shared_ptr<Font> Font::load(const std::string& ttfPath, float bakePx) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        logLine("font: cannot open " + ttfPath);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromMemory(std::move(bytes), bakePx, ttfPath);
}

std::shared_ptr<Font> Font::fromMemory(std::vector<unsigned char> ttf, float bakePx,
                                       const std::string& what) {
    // Written as a negated range so that NaN is refused too.
    if (!(bakePx >= 4.f && bakePx <= 512.f)) {
        logLine("font: bake size " + std::to_string(bakePx) + " out of range for " + what);
        return nullptr;
    }
    if (ttf.size() < 12) {
        logLine("font: " + what + " is too small to be a TrueType file");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    Impl& m = *font->impl_;
    // The bytes move to their final place before stbtt_InitFont, which stores a pointer to them.
    m.ttf = std::move(ttf);
    int offset = stbtt_GetFontOffsetForIndex(m.ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m.info, m.ttf.data(), offset)) {
        logLine("font: " + what + " is not a usable TrueType font");
        return nullptr;
    }
    font->bakePx_ = bakePx;
    m.bakeScale = m.scaleFor(bakePx);
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);

    // Shelf-pack the glyph bitmaps into an atlas 1024 px wide.
    const int atlasW = 1024, pad = 2;
    std::vector<uint32_t> cps = bakedCodepoints();
    int x = pad, y = pad, shelf = 0;
    for (uint32_t cp : cps) {
        int gi = stbtt_FindGlyphIndex(&m.info, int(cp));
        // Glyph 0 means the font has no such character. Leaving it out lets find() fall back to
        // '?'; the two spaces stay in regardless, so they never turn into question marks.
        if (gi == 0 && cp != ' ' && cp != 0xA0) continue;  // not in the font
        Glyph g;
        g.index = gi;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&m.info, gi, &adv, &lsb);
        g.advance = float(adv);
        stbtt_GetGlyphBitmapBox(&m.info, gi, m.bakeScale, m.bakeScale, &g.box[0], &g.box[1], &g.box[2],
                                &g.box[3]);
        int w = g.box[2] - g.box[0], h = g.box[3] - g.box[1];
        if (w > 0 && h > 0) {
            // Starts a new shelf below the tallest glyph of the current one. At x = 990 a glyph 40
            // wide would need 990 + 40 + 2 = 1032 pixels, so it goes to the next shelf.
            if (x + w + pad > atlasW) {
                x = pad;
                y += shelf + pad;
                shelf = 0;
            }
            g.src = {float(x), float(y), float(w), float(h)};
            x += w + pad;
            shelf = std::max(shelf, h);
        }
        m.glyphs[cp] = g;
    }
    // The height is known only after packing, hence the second pass for the pixels. It doubles
    // until the last shelf fits: a need of 262 pixels gives 512.
    int atlasH = 16;
    while (atlasH < y + shelf + pad) atlasH *= 2;

    auto tex = std::make_shared<Texture>(atlasW, atlasH);
    std::vector<unsigned char> cov;
    for (auto& [cp, g] : m.glyphs) {
        int w = int(g.src.w), h = int(g.src.h);
        if (w <= 0 || h <= 0) continue;
        cov.assign(size_t(w) * size_t(h), 0);
        stbtt_MakeGlyphBitmap(&m.info, cov.data(), w, h, w, m.bakeScale, m.bakeScale, g.index);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) {
                uint32_t a = cov[size_t(yy) * size_t(w) + size_t(xx)];
                // Coverage goes in the top byte alone; the other three stay full, even where
                // coverage is 0.
                tex->at(int(g.src.x) + xx, int(g.src.y) + yy) = (a << 24) | 0x00FFFFFFu;
            }
    }
    m.atlas = tex;
    // Requiring '?' means find() never returns null for a font that is handed out. 95 is the
    // number of codes from 32 to 126, though the count here takes in all baked glyphs.
    if (!m.find('?') || m.glyphs.size() < 95) {
        logLine("font: " + what + " lacks the basic Latin characters");
        return nullptr;
    }
    return font;
}

TexturePtr Font::atlas() const { return impl_->atlas; }

// Rects are relative to the pen's start on the baseline, y down, so the parts above the baseline
// have negative y. With a bake size of 64 and a text size of 32, k is 0.5 and a glyph 40 pixels
// wide in the atlas is emitted 20 wide. Blank glyphs emit nothing but still move the pen.
void Font::layout(std::string_view text, float size, const std::function<void(Rect, Rect)>& emit) const {
    if (!(size > 0)) return;
    const float k = size / bakePx_;
    impl_->forEachGlyph(text, size, [&](const Glyph& g, float pen, float) {
        if (g.src.w <= 0) return;
        emit(Rect{pen + float(g.box[0]) * k, float(g.box[1]) * k, g.src.w * k, g.src.h * k}, g.src);
    });
}

// The width runs to the last glyph's advance, not to its ink, so trailing spaces count. Empty text
// gives 0.
float Font::measure(std::string_view text, float size) const {
    if (!(size > 0)) return 0;
    float end = 0;
    impl_->forEachGlyph(text, size,
                        [&](const Glyph& g, float pen, float scale) { end = pen + g.advance * scale; });
    return end;
}

float Font::ascent(float size) const { return float(impl_->ascent) * impl_->scaleFor(size); }
// Negated because the font stores descent as a negative number; callers get a positive distance
// below the baseline.
float Font::descent(float size) const { return -float(impl_->descent) * impl_->scaleFor(size); }
float Font::lineGap(float size) const { return float(impl_->lineGap) * impl_->scaleFor(size); }

// Bypasses the atlas and plots non-zero coverage as values up to 1, at coordinates that may be
// negative. Glyph boxes can overlap, so plot may be called more than once for a pixel.
void Font::rasterize(std::string_view text, float size,
                     const std::function<void(int, int, float)>& plot) const {
    if (!(size > 0) || size > 4096) return;
    std::vector<unsigned char> cov;
    const stbtt_fontinfo* info = &impl_->info;
    impl_->forEachGlyph(text, size, [&](const Glyph& g, float pen, float scale) {
        // Splits the pen into a whole pixel and a fraction: 12.75 gives px 12 and shift 0.75, and
        // the outline is rendered with that shift to keep the spacing exact.
        int px = int(std::floor(pen));
        float shift = pen - float(px);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBoxSubpixel(info, g.index, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        cov.assign(size_t(w) * size_t(h), 0);
        stbtt_MakeGlyphBitmapSubpixel(info, cov.data(), w, h, w, scale, scale, shift, 0, g.index);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) {
                unsigned char a = cov[size_t(yy) * size_t(w) + size_t(xx)];
                if (a) plot(px + x0 + xx, y0 + yy, float(a) / 255.f);
            }
    });
}

namespace {

std::string executableDir() {
#if defined(__linux__)
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        // readlink does not end the text with a zero, so the length has to come from n.
        std::string p(buf, size_t(n));
        auto slash = p.find_last_of('/');
        if (slash != std::string::npos) return p.substr(0, slash);
    }
#endif
    return ".";
}

}  // namespace

namespace {

// The font file `name` from the first of the system folders that holds it, else from a fonts/
// folder next to the executable or under the working folder; null when none loads.
std::shared_ptr<Font> firstFontIn(const std::string& name, std::initializer_list<std::string> systemFolders) {
    std::vector<std::string> candidates;
    for (const std::string& folder : systemFolders) candidates.push_back(folder + name);
    candidates.push_back(executableDir() + "/fonts/" + name);
    candidates.push_back("fonts/" + name);
    for (const auto& path : candidates) {
        // Probing first keeps Font::load from logging a line for each folder that merely lacks the
        // file. A file that opens but fails to load is logged there, and the search goes on.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) continue;
        if (auto font = Font::load(path, 64.f)) return font;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Font> defaultFont() {
    // Loaded once for the process, not engine state: the font file never changes, and the
    // baked glyphs are read-only once made.
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // A failed search is remembered as well: later calls return null without looking again or
    // repeating the log line.
    std::call_once(once, [] {
        font = firstFontIn("DejaVuSans-Bold.ttf", {"/usr/share/fonts/truetype/dejavu/",
                                                   "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"});
        if (!font) logLine("font: DejaVu Sans Bold not found; text will not be drawn");
    });
    return font;
}

std::shared_ptr<Font> displayFont() {
    // Loaded once for the process, as the default font is.
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] {
        font = firstFontIn("Dosis-ExtraBold.otf",
                           {"/usr/share/fonts/opentype/dosis/", "/usr/share/fonts/dosis/"});
        if (font) return;
        logLine("font: Dosis ExtraBold not found; titles use the default font");
        // Both functions then share one Font object, which is null if the default font is missing
        // too. The nested call is fine because each function has its own once_flag.
        font = defaultFont();
    });
    return font;
}

}  // namespace eng
