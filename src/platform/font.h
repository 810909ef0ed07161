#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace eng {

// A TrueType font with a baked glyph atlas for the sprite renderer and direct coverage
// rasterisation for the procedural painter.
class Font {
public:
    // Loads a TTF and bakes an atlas (white glyphs, coverage in alpha) at bakePx pixel height
    // for ASCII 32..126 plus a few Latin-1 characters; null on failure (logs why).
    static std::shared_ptr<Font> load(const std::string& ttfPath, float bakePx);
    // Same, from TTF bytes already in memory (`what` names the source in log lines).
    static std::shared_ptr<Font> fromMemory(std::vector<unsigned char> ttf, float bakePx,
                                            const std::string& what = "font");
    ~Font();

    TexturePtr atlas() const;
    float bakePx() const { return bakePx_; }

    // One line of UTF-8 at pixel size `size`: emit(dst, src) per visible glyph, dst relative
    // to the pen origin (baseline at y = 0, y grows DOWN, x from 0), src the atlas rect in
    // pixels (y down, row 0 at the top of the atlas texture).
    void layout(std::string_view text, float size, const std::function<void(Rect dst, Rect src)>& emit) const;
    float measure(std::string_view text, float size) const;  // advance width
    float ascent(float size) const;
    float descent(float size) const;  // positive
    float lineGap(float size) const;

    // Direct coverage rasterisation at any size (sharp at large sizes). The pen origin is
    // (0, 0) with the baseline at y = 0, y down; plot(x, y, coverage 0..1) per covered pixel.
    void rasterize(std::string_view text, float size,
                   const std::function<void(int x, int y, float coverage)>& plot) const;

    // Decodes one UTF-8 code point from text at i (advancing i); invalid bytes give U+FFFD.
    static uint32_t decodeUtf8(std::string_view text, size_t& i);

    struct Impl;

private:
    Font();
    std::unique_ptr<Impl> impl_;
    float bakePx_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

// DejaVu Sans Bold (system DejaVu folder, or a fonts/ folder next to the executable) baked
// at 64 px; loaded once and cached. Null if no font file can be found (logged once).
std::shared_ptr<Font> defaultFont();

// The display face for the logo, counters and titles: Dosis ExtraBold (Debian's fonts-dosis,
// SIL Open Font Licence; system folder, or a fonts/ folder next to the executable) baked at
// 64 px and cached; the default font when it cannot be found (logged once).
std::shared_ptr<Font> displayFont();

}  // namespace eng
