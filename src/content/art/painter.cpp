/*
 * Paints anti-aliased shapes, text and effects into an RGBA texture. A shape method builds a
 * signed distance function, negative inside, and a local box; paintShape hands both to scan, which
 * maps tiles of pixels back through the inverse transform, skips those outside and has the rest
 * blended by coverage. The transform, clip, mask and shading are state that later calls read, so
 * they must be set before the shape they are for. Effects such as dropShadow, outlineSilhouette
 * and grain work on the pixels already there, ignore the transform, and belong after the shapes
 * they act on.
 */
#include "content/art/painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/font.h"

namespace art {

using eng::Vec2;

namespace {

// Stands for "no seed" in the distance maps. It is finite on purpose: distanceTransform subtracts
// two such values, which gives 0 here but would give NaN with a real infinity.
constexpr float kInf = 1e20f;

inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Turns a signed distance in pixels into coverage over a ramp one pixel wide: -0.5 or less gives
// 1, 0 gives 0.5, 0.2 gives 0.3, and 0.5 or more gives 0.
inline float coverageOf(float d) { return clamp01(0.5f - d); }
inline float len(float x, float y) { return std::sqrt(x * x + y * y); }

struct ByteTable {
    float v[256];
};
constexpr ByteTable makeByteTable() {
    ByteTable t{};
    for (int i = 0; i < 256; ++i) t.v[i] = float(i) / 255.f;
    return t;
}
constexpr ByteTable kBytes = makeByteTable();
inline const ByteTable& bytes() { return kBytes; }

// Clamps and then rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp lets
// callers pass results slightly outside 0 to 1.
inline uint32_t toByte(float v) { return uint32_t(clamp01(v) * 255.f + 0.5f); }

// hx and hy are half sizes, and r must not exceed the smaller of them. The box is shrunk by r and
// the distance to it reduced by r again, which rounds the corners. Outside, the length term
// counts; inside, the min term gives the negative distance to the nearest side.
float sdRoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return len(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Scales the distance by an approximate gradient, which is exact on the axes: with radii 20 and
// 10, the point (22, 0) has k0 = 1.1 and k1 = 0.055, so the result is 1.1 * 0.1 / 0.055 = 2.
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    float x = px - cx, y = py - cy;
    if (std::fabs(rx - ry) < 1e-4f) return len(x, y) - rx;
    float k0 = len(x / rx, y / ry);
    float k1 = len(x / (rx * rx), y / (ry * ry));
    // At the centre k0 and k1 are both 0 and the quotient would be NaN, so the shorter radius
    // stands in as the depth.
    if (k1 < 1e-8f) return -std::min(rx, ry);
    return k0 * (k0 - 1.f) / k1;
}

// The ellipse distance is an estimate; tiles are skipped more cautiously the flatter it is.
float ellipseSlack(float rx, float ry) {
    // Radii 26 and 8 give 1.2 * 3.25 = 3.9; flatter ellipses stop at 4, and a circle, whose
    // distance is exact, needs no extra caution.
    return std::fabs(rx - ry) < 1e-4f ? 1.f : std::min(4.f, 1.2f * std::max(rx, ry) / std::min(rx, ry));
}

float sdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float dd = bax * bax + bay * bay;
    // h is the place of the nearest point along the segment, held to 0 and 1 so that points past
    // an end measure to that end. A segment of no length measures to its start.
    float h = dd > 0 ? clamp01((pax * bax + pay * bay) / dd) : 0.f;
    return len(pax - bax * h, pay - bay * h);
}

// Needs at least one point, as v[0] is read at once; the painter's callers insist on three.
// Squared distances are compared and a single root is taken at the end. The sign flips at each
// edge the point's horizontal line crosses to one side, so overlapping parts follow the even-odd
// rule.
float sdPolygon(const std::vector<Vec2>& v, float px, float py) {
    const size_t n = v.size();
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float ee = ex * ex + ey * ey;
        float h = ee > 0 ? clamp01((wx * ex + wy * ey) / ee) : 0.f;
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Source-over (or, with mask, source-atop) of colour c with alpha sa onto one pixel.
inline void blendOver(uint32_t& px, Color c, float sa, bool mask) {
    if (sa <= 0.f) return;
    const float* v = kBytes.v;
    const uint32_t p = px;
    const float da = v[p >> 24];
    // With the mask the colour moves towards c by sa but the alpha is kept, and empty pixels stay
    // empty, so paint cannot spread beyond what is already drawn.
    if (mask) {
        if (da <= 0.f) return;
        float dr = v[p & 0xFF], dg = v[(p >> 8) & 0xFF], db = v[(p >> 16) & 0xFF];
        px = toByte(dr + (c.r - dr) * sa) | (toByte(dg + (c.g - dg) * sa) << 8) |
             (toByte(db + (c.b - db) * sa) << 16) | (p & 0xFF000000u);
        return;
    }
    // An empty pixel takes the paint's colour unmixed, since its own stored colour means nothing.
    // Nearly opaque paint skips the division below.
    if (sa >= 0.999f || da <= 0.f) {
        px = toByte(c.r) | (toByte(c.g) << 8) | (toByte(c.b) << 16) | (toByte(sa) << 24);
        return;
    }
    const float dr = v[p & 0xFF], dg = v[(p >> 8) & 0xFF], db = v[(p >> 16) & 0xFF];
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
    // alpha. Paint of alpha 0.5 over a pixel of 0.5 gives keep = 0.25 and oa = 0.75.
    const float keep = da * (1 - sa);
    const float oa = sa + keep;
    const float k = 1.f / oa;
    px = toByte((c.r * sa + dr * keep) * k) | (toByte((c.g * sa + dg * keep) * k) << 8) |
         (toByte((c.b * sa + db * keep) * k) << 16) | (toByte(oa) << 24);
}

// Polygon distance for tiled painting: per tile only the edges near it are visited, and
// the inside test walks from the tile's centre (whose side is found once with every
// edge) to the point, counting the edges it crosses.
class PolySdf {
public:
    // Holds a reference to the points, not a copy: the vector must outlive this object and stay
    // unchanged while it is in use.
    explicit PolySdf(const std::vector<Vec2>& v) : v_(v) { near_.reserve(v.size()); }

    void beginTile(float cx, float cy, float r) const {
        // Nudge the walk's origin off the pixel grid so walks never run through a vertex.
        cx_ = cx + 0.01234f;
        cy_ = cy + 0.00731f;
        far_ = r;
        // The row's edge list is reused while the centre's local y and the radius stay the same.
        // Under a rotation the local y changes from tile to tile, so the list is rebuilt for each.
        if (!rowValid_ || cy != rowY_ || r != rowR_) beginRow(cy, r);
        near_.clear();
        for (uint64_t e : band_) {
            const Vec2 a = v_[size_t(e & 0xFFFFFFFFu)], b = v_[size_t(e >> 32)];
            if (std::min(a.x, b.x) - r > cx || std::max(a.x, b.x) + r < cx) continue;
            near_.push_back(e);
        }
        // Even-odd: crossings of the row to the right of the centre.
        size_t right = size_t(crossings_.end() - std::upper_bound(crossings_.begin(), crossings_.end(), cx_));
        // An odd number of crossings to the right means that the centre lies inside. This must
        // hold for the nudged centre, which is where the walk in operator() starts.
        inside_ = (right & 1) != 0;
        tiled_ = true;
    }

    float operator()(float px, float py) const {
        // Without a tile to start from, the slower search over the whole outline gives the same
        // kind of distance.
        if (!tiled_) return sdPolygon(v_, px, py);
        // Distances are capped at the tile's radius. Dropped edges are further away than that, so
        // the cap still tells paintShape correctly that a tile is wholly inside or outside.
        float d2 = far_ * far_;
        bool inside = inside_;
        const float qx = px - cx_, qy = py - cy_;
        for (uint64_t e : near_) {
            const Vec2 a = v_[size_t(e & 0xFFFFFFFFu)], b = v_[size_t(e >> 32)];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = px - a.x, wy = py - a.y;
            const float ee = ex * ex + ey * ey;
            const float h = ee > 0 ? clamp01((wx * ex + wy * ey) / ee) : 0.f;
            const float bx = wx - ex * h, by = wy - ey * h;
            d2 = std::min(d2, bx * bx + by * by);
            // Does the walk from the centre to p cross edge ab? (zero counts as positive)
            const float oc = ex * (cy_ - a.y) - ey * (cx_ - a.x);
            const float op = ex * wy - ey * wx;
            // Both ends of the walk lie on the same side of the edge's line, so the edge is not
            // crossed.
            if ((oc >= 0) == (op >= 0)) continue;
            const float oa = qx * (a.y - cy_) - qy * (a.x - cx_);
            const float ob = qx * (b.y - cy_) - qy * (b.x - cx_);
            // The walk crosses the edge itself, and not just its line, when the edge's ends lie on
            // opposite sides of the walk; each such crossing switches inside and outside.
            if ((oa >= 0) != (ob >= 0)) inside = !inside;
        }
        return inside ? -std::sqrt(d2) : std::sqrt(d2);
    }

private:
    // Per row of tiles (same centre y): the edges in reach of the row and where the row's
    // line crosses the outline.
    void beginRow(float cy, float r) const {
        rowValid_ = true;
        rowY_ = cy;
        rowR_ = r;
        band_.clear();
        crossings_.clear();
        // Must be the same nudge as for cy_ in beginTile, or the crossings would be counted on a
        // different line from the one the walk starts on.
        const float y = cy + 0.00731f;
        const size_t n = v_.size();
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 a = v_[j], b = v_[i];
            if (!(std::min(a.y, b.y) - r > cy || std::max(a.y, b.y) + r < cy))
                band_.push_back(uint32_t(j) | (uint64_t(i) << 32));
            // The strict comparison on both ends counts a vertex on the line once and leaves out
            // level edges, so the division by b.y - a.y cannot be by 0. The result is the x where
            // the edge meets the line.
            if ((a.y > y) != (b.y > y)) crossings_.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings_.begin(), crossings_.end());
    }

    const std::vector<Vec2>& v_;
    // Mutable because the painter takes distance functions by const reference while beginTile
    // prepares them. One object therefore serves one paint at a time. An entry holds the edge's
    // start index in the low 32 bits and its end index in the high ones.
    mutable std::vector<uint64_t> near_, band_;
    mutable std::vector<float> crossings_;
    mutable float cx_ = 0, cy_ = 0, far_ = 0, rowY_ = 0, rowR_ = 0;
    mutable bool inside_ = false, tiled_ = false, rowValid_ = false;
};

// Distance to an open polyline (minus half its width), visiting per tile only the
// segments near it.
class PolylineSdf {
public:
    PolylineSdf(const std::vector<Vec2>& v, float halfWidth) : v_(v), hw_(halfWidth) {
        near_.reserve(v.size());
    }

    void beginTile(float cx, float cy, float r) const {
        // Segments are measured to their middle line, so the search must reach half the width
        // further than the tile's radius to find a thick line whose middle is outside it.
        const float reach = r + hw_;
        far_ = reach;
        near_.clear();
        for (size_t i = 1; i < v_.size(); ++i) {
            const Vec2 a = v_[i - 1], b = v_[i];
            if (std::min(a.x, b.x) - reach > cx || std::max(a.x, b.x) + reach < cx ||
                std::min(a.y, b.y) - reach > cy || std::max(a.y, b.y) + reach < cy)
                continue;
            near_.push_back(uint32_t(i));
        }
        tiled_ = true;
    }

    float operator()(float px, float py) const {
        float d = kInf;
        if (!tiled_) {
            for (size_t i = 1; i < v_.size(); ++i)
                d = std::min(d, sdSegment(px, py, v_[i - 1].x, v_[i - 1].y, v_[i].x, v_[i].y));
        } else {
            d = far_;
            for (uint32_t i : near_)
                d = std::min(d, sdSegment(px, py, v_[i - 1].x, v_[i - 1].y, v_[i].x, v_[i].y));
        }
        // The half width comes off last, which gives round ends and round joints, as the nearest
        // of the segments decides.
        return d - hw_;
    }

private:
    const std::vector<Vec2>& v_;
    float hw_;
    mutable std::vector<uint32_t> near_;
    mutable float far_ = 0;
    mutable bool tiled_ = false;
};

// The band of a shape that its outline shows in when an opaque fill is painted over it:
// the stroke plus a pixel under the fill's soft inner edge. Tiles deeper inside are left
// to the fill.
template <class Sdf>
struct OutlineBand {
    const Sdf& sdf;
    float inner;  // stroke + one pixel, local units
    void beginTile(float cx, float cy, float r) const {
        // Passes the tile on to shapes that keep a list of near edges; plain lambdas have no
        // beginTile and are left as they are.
        if constexpr (requires { sdf.beginTile(cx, cy, r); }) sdf.beginTile(cx, cy, r);
    }
    float operator()(float x, float y) const {
        float d = sdf(x, y);
        // Inside the band both terms are negative. With inner = 5, a depth of d = -2 gives max(-2,
        // -3) = -2, painted; d = -7 gives max(-7, 2) = 2, outside, so the deep interior is
        // skipped.
        return std::max(d, -(d + inner));
    }
};

// Squared Euclidean distance transform (Felzenszwalb & Huttenlocher), in place on a w x h
// grid where seeds are 0 and everything else kInf.
void distanceTransform(std::vector<float>& g, int w, int h) {
    // Runs one-dimensional passes down the columns and then along the rows; the second adds its
    // squared offset to the first one's result. A pixel 3 across and 4 down from the nearest seed
    // thus ends with 9 + 16 = 25, and callers take the root.
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    // Builds the lower envelope of parabolas, one standing on each cell at height f. v lists the
    // cells whose parabolas are part of the envelope, and z[k] to z[k + 1] is the stretch where
    // v[k] is lowest; that is why z is one longer.
    auto pass = [&](int count) {
        auto meet = [&](int q, int p) {
            return ((f[size_t(q)] + float(q) * float(q)) - (f[size_t(p)] + float(p) * float(p))) /
                   float(2 * q - 2 * p);
        };
        int k = 0;
        v[0] = 0;
        z[0] = -kInf;
        z[1] = kInf;
        for (int q = 1; q < count; ++q) {
            float s = meet(q, v[size_t(k)]);
            // The newcomer already lies below the last parabola where that one's stretch begins,
            // so that one is dropped and the meeting point is found again with its predecessor.
            // The first is kept, as z[0] is -kInf.
            while (k > 0 && s <= z[size_t(k)]) {
                --k;
                s = meet(q, v[size_t(k)]);
            }
            ++k;
            v[size_t(k)] = q;
            z[size_t(k)] = s;
            z[size_t(k) + 1] = kInf;
        }
        // Reads the envelope from left to right. k moves forward and not back, so the pass takes
        // time in proportion to the cell count.
        k = 0;
        for (int q = 0; q < count; ++q) {
            while (z[size_t(k) + 1] < float(q)) ++k;
            int p = v[size_t(k)];
            d[size_t(q)] = float(q - p) * float(q - p) + f[size_t(p)];
        }
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = g[size_t(y) * size_t(w) + size_t(x)];
        pass(h);
        for (int y = 0; y < h; ++y) g[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[size_t(x)] = g[size_t(y) * size_t(w) + size_t(x)];
        pass(w);
        for (int x = 0; x < w; ++x) g[size_t(y) * size_t(w) + size_t(x)] = d[size_t(x)];
    }
}

// Repeated box blurs approximate a Gaussian; radius in pixels. Both directions run along
// rows (the vertical one keeps a running sum per column) to stay cache friendly.
void boxBlur(std::vector<float>& a, int w, int h, int r, int passes) {
    if (r <= 0) return;
    std::vector<float> tmp(a.size());
    std::vector<float> acc(static_cast<size_t>(w));
    // The divisor stays the full window at the borders too, so cells beyond the grid count as 0
    // and values fade there. With r = 2 a single 1 becomes 0.2 over five cells.
    const float inv = 1.f / float(2 * r + 1);
    for (int it = 0; it < passes; ++it) {
        for (int y = 0; y < h; ++y) {
            const float* row = &a[size_t(y) * size_t(w)];
            float* out = &tmp[size_t(y) * size_t(w)];
            float sum = 0;
            // Fills the window of the first pixel, cells 0 to r, cut short in a narrow grid. From
            // there on one cell enters and one leaves per step, so the cost does not depend on r.
            for (int x = 0; x <= std::min(r, w - 1); ++x) sum += row[x];
            for (int x = 0; x < w; ++x) {
                out[x] = sum * inv;
                int add = x + r + 1, sub = x - r;
                if (add < w) sum += row[add];
                if (sub >= 0) sum -= row[sub];
            }
        }
        // The column sums must start from 0 in each pass, since the last rows of the pass before
        // leave theirs behind.
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int y = 0; y <= std::min(r, h - 1); ++y) {
            const float* row = &tmp[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x) acc[size_t(x)] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            float* out = &a[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x) out[x] = acc[size_t(x)] * inv;
            int add = y + r + 1, sub = y - r;
            if (add < h) {
                const float* row = &tmp[size_t(add) * size_t(w)];
                for (int x = 0; x < w; ++x) acc[size_t(x)] += row[x];
            }
            if (sub >= 0) {
                const float* row = &tmp[size_t(sub) * size_t(w)];
                for (int x = 0; x < w; ++x) acc[size_t(x)] -= row[x];
            }
        }
    }
}

// Mixes a cell and a seed into 32 scattered bits without keeping state, so noise at one place is
// the same in whatever order pixels are drawn. Unsigned arithmetic makes the wraparound well
// defined, for negative coordinates too.
inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

}  // namespace

// ---------------------------------------------------------------- helpers

TexturePtr makeTexture(int w, int h) { return std::make_shared<Texture>(std::max(w, 0), std::max(h, 0)); }

// Colours are weighted by their alpha, so a transparent end adds none of its own: halfway from
// opaque white to transparent black is white at alpha 0.5, not grey.
Color mix(Color a, Color b, float t) {
    t = clamp01(t);
    float al = a.a + (b.a - a.a) * t;
    float wa = a.a * (1 - t), wb = b.a * t;
    // With both ends transparent there is no weight to divide by, so the colours are blended
    // plainly.
    if (wa + wb <= 1e-6f) return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, al};
    float k = 1.f / (wa + wb);
    return {(a.r * wa + b.r * wb) * k, (a.g * wa + b.g * wb) * k, (a.b * wa + b.b * wb) * k, al};
}

Color shade(Color c, float f) {
    if (f <= 1.f) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = std::min(f - 1.f, 1.f);  // lighten towards white
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Red goes in the lowest byte and alpha in the highest, which is why the code tests p >> 24 to see
// whether a pixel is empty or opaque.
uint32_t pack(Color c) {
    return toByte(c.r) | (toByte(c.g) << 8) | (toByte(c.b) << 16) | (toByte(c.a) << 24);
}

Color unpack(uint32_t p) {
    const float* v = bytes().v;
    return {v[p & 0xFF], v[(p >> 8) & 0xFF], v[(p >> 16) & 0xFF], v[p >> 24]};
}

// Returns n + 1 points with both ends included; an n below 1 is taken as 1.
std::vector<Vec2> bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int n) {
    n = std::max(n, 1);
    std::vector<Vec2> out;
    out.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

// Angles are in radians. As y grows downwards, a growing angle turns clockwise on the picture.
// Both end points are included.
std::vector<Vec2> arcPoints(float cx, float cy, float r, float a0, float a1, int n) {
    n = std::max(n, 1);
    std::vector<Vec2> out;
    out.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// ---------------------------------------------------------------- painter

Painter::Painter(Texture& target) : t_(target) { clearClip(); }

Texture& Painter::target() { return t_; }

// The rectangle is in texture pixels whatever the transform, is rounded outwards (x = 3.4 and w =
// 2 cover columns 3 to 5), and replaces the previous clip. One wholly off the texture leaves a
// start at or past the end, so nothing is painted.
void Painter::setClip(float x, float y, float w, float h) {
    clipX0_ = std::max(0, int(std::floor(x)));
    clipY0_ = std::max(0, int(std::floor(y)));
    clipX1_ = std::min(t_.width, int(std::ceil(x + w)));
    clipY1_ = std::min(t_.height, int(std::ceil(y + h)));
}

void Painter::clearClip() {
    clipX0_ = clipY0_ = 0;
    clipX1_ = t_.width;
    clipY1_ = t_.height;
}

void Painter::setMaskToExisting(bool on) { mask_ = on; }

// Keeps the transform alone; the clip, the mask and the shading are not part of it and must be put
// back by the caller.
void Painter::save() { stack_.push_back(xf_); }
void Painter::restore() {
    // A restore without its save changes nothing.
    if (stack_.empty()) return;
    xf_ = stack_.back();
    stack_.pop_back();
}
void Painter::resetTransform() { xf_ = Xf{}; }

// The offset passes through the current matrix, so it counts in local units: after scale(2),
// translate(5, 0) moves by 10 pixels.
void Painter::translate(float dx, float dy) {
    xf_.tx += xf_.a * dx + xf_.b * dy;
    xf_.ty += xf_.c * dx + xf_.d * dy;
}

// The angle is in radians. The turn is applied to local points before the existing transform, so
// later shapes rotate about the current origin rather than the texture's corner. The scale factor
// s is unaffected.
void Painter::rotate(float r) {
    float cs = std::cos(r), sn = std::sin(r);
    float a = xf_.a * cs + xf_.b * sn, b = -xf_.a * sn + xf_.b * cs;
    float c = xf_.c * cs + xf_.d * sn, d = -xf_.c * sn + xf_.d * cs;
    xf_.a = a;
    xf_.b = b;
    xf_.c = c;
    xf_.d = d;
}

void Painter::scale(float s) {
    xf_.a *= s;
    xf_.b *= s;
    xf_.c *= s;
    xf_.d *= s;
    // s turns local lengths into pixels and must stay positive, so a negative factor flips the
    // axes but not s. It can be a single number because there is no way to scale x and y
    // differently.
    xf_.s *= std::fabs(s);
}

void Painter::mirrorX() {
    xf_.a = -xf_.a;
    xf_.c = -xf_.c;
}

Vec2 Painter::apply(Vec2 p) const {
    return {xf_.a * p.x + xf_.b * p.y + xf_.tx, xf_.c * p.x + xf_.d * p.y + xf_.ty};
}
float Painter::currentScale() const { return xf_.s; }

// Takes texture pixels, not local coordinates, and checks the clip itself, so text and blit may
// pass positions outside the texture.
void Painter::blendPixel(int x, int y, Color c, float coverage) {
    if (x < clipX0_ || y < clipY0_ || x >= clipX1_ || y >= clipY1_) return;
    blendOver(t_.pixels[size_t(y) * size_t(t_.width) + size_t(x)], c, c.a * coverage, mask_);
}

// Calls tile with the local centre of a block, and pix for its pixels when tile returns true. A
// block's pixels come directly after its tile call, which lets paintShape pass its findings from
// one callback to the other in captured variables. Blocks go row by row, which suits the row cache
// in PolySdf.
template <class TileFn, class PixFn>
void Painter::scan(float x0, float y0, float x1, float y1, const TileFn& tile, const PixFn& pix) {
    // Pixel bounds of the transformed local box.
    Vec2 c[4] = {apply({x0, y0}), apply({x1, y0}), apply({x0, y1}), apply({x1, y1})};
    float mnx = c[0].x, mxx = c[0].x, mny = c[0].y, mxy = c[0].y;
    for (const Vec2& p : c) {
        mnx = std::min(mnx, p.x);
        mxx = std::max(mxx, p.x);
        mny = std::min(mny, p.y);
        mxy = std::max(mxy, p.y);
    }
    // One pixel more on each side leaves room for the soft edge; the clip then keeps the indices
    // within the texture, so the pix callbacks write without a check.
    const int px0 = std::max(clipX0_, int(std::floor(mnx)) - 1),
              px1 = std::min(clipX1_, int(std::ceil(mxx)) + 1);
    const int py0 = std::max(clipY0_, int(std::floor(mny)) - 1),
              py1 = std::min(clipY1_, int(std::ceil(mxy)) + 1);
    if (px0 >= px1 || py0 >= py1) return;
    const float det = xf_.a * xf_.d - xf_.b * xf_.c;
    // A transform that flattens the plane, such as scale(0), has no inverse, so nothing is
    // painted.
    if (std::fabs(det) < 1e-12f) return;
    // The inverse matrix, used to carry pixels back into the shape's own coordinates. The
    // translation is subtracted beforehand.
    const float ia = xf_.d / det, ib = -xf_.b / det, ic = -xf_.c / det, id = xf_.a / det;
    // Tiles of kTile x kTile pixels: the tile callback sees the tile's centre and may skip it.
    for (int ty = py0; ty < py1; ty += kTile) {
        const int ty1 = std::min(py1, ty + kTile);
        for (int tx = px0; tx < px1; tx += kTile) {
            const int tx1 = std::min(px1, tx + kTile);
            const float crx = float(tx + tx1) * 0.5f - xf_.tx, cry = float(ty + ty1) * 0.5f - xf_.ty;
            if (!tile(ia * crx + ib * cry, ic * crx + id * cry)) continue;
            for (int py = ty; py < ty1; ++py) {
                const float ry = float(py) + 0.5f - xf_.ty;
                for (int px = tx; px < tx1; ++px) {
                    // Samples the middle of the pixel, so a shape's edge at a whole number falls
                    // exactly between two pixels.
                    const float rx = float(px) + 0.5f - xf_.tx;
                    pix(px, py, ia * rx + ib * ry, ic * rx + id * ry);
                }
            }
        }
    }
}

// Distance from a tile's centre beyond which none of its pixels is touched by an edge:
// half the tile's diagonal between pixel centres plus half a pixel of anti-aliasing.
constexpr float kTileReach = (float(Painter::kTile) / 2 - 0.5f) * 1.4143f + 0.55f;

// The version for colours that vary by place; it ignores setShading. inset, in local units, moves
// the edge inwards by adding to the distance, and slack above 1 widens the zone in which pixels
// are tested one by one, for distances that are estimates.
template <class Sdf, class Col>
void Painter::paintShape(float x0, float y0, float x1, float y1, float inset, const Sdf& sdf, const Col& col,
                         float slack) {
    const float s = xf_.s, reach = kTileReach * slack;
    bool full = false;
    // The radius, in local units, within which edges matter to this tile. Half a tile's diagonal
    // is about 0.71 of its side, so 0.75 plus the reach and a pixel leaves some to spare.
    const float tileR = (float(kTile) * 0.75f + reach + 1.f) / s;
    scan(
        x0, y0, x1, y1,
        [&](float lx, float ly) {
            if constexpr (requires { sdf.beginTile(0.f, 0.f, 0.f); }) sdf.beginTile(lx, ly, tileR);
            float d = (sdf(lx, ly) + inset) * s;
            if (d > reach) return false;
            // Deep inside, the pixels skip the distance function and count as fully covered.
            full = d < -reach;
            return true;
        },
        [&](int px, int py, float lx, float ly) {
            float cov = full ? 1.f : coverageOf((sdf(lx, ly) + inset) * s);
            if (cov <= 0.f) return;
            Color c = col(lx, ly);
            blendOver(t_.pixels[size_t(py) * size_t(t_.width) + size_t(px)], c, c.a * cov, mask_);
        });
}

template <class Sdf>
void Painter::paintShape(float x0, float y0, float x1, float y1, float inset, const Sdf& sdf, Color c,
                         float slack) {
    if (!tone_.on) {
        // One colour: covered pixels of opaque paint are plain stores.
        const float s = xf_.s, reach = kTileReach * slack;
        const float tileR = (float(kTile) * 0.75f + reach + 1.f) / s;
        // With the mask on, the old alpha must survive, so a plain store is ruled out even for
        // opaque paint.
        const bool opaque = c.a >= 0.999f && !mask_;
        const uint32_t packed = pack(withAlpha(c, 1.f));
        bool full = false;
        scan(
            x0, y0, x1, y1,
            [&](float lx, float ly) {
                if constexpr (requires { sdf.beginTile(0.f, 0.f, 0.f); }) sdf.beginTile(lx, ly, tileR);
                float d = (sdf(lx, ly) + inset) * s;
                if (d > reach) return false;
                full = d < -reach;
                return true;
            },
            [&](int px, int py, float lx, float ly) {
                uint32_t& dst = t_.pixels[size_t(py) * size_t(t_.width) + size_t(px)];
                if (full && opaque) {
                    dst = packed;
                    return;
                }
                float cov = full ? 1.f : coverageOf((sdf(lx, ly) + inset) * s);
                if (cov <= 0.f) return;
                if (opaque && cov >= 1.f)
                    dst = packed;
                else
                    blendOver(dst, c, c.a * cov, mask_);
            });
        return;
    }
    const Tone t = tone_;
    const Color dark = shade(c, t.shade);
    const Color light = shade(c, t.light);
    const float s = xf_.s, reach = kTileReach * slack;
    // With a factor of 1 or no offset the highlight would change nothing, so its distance is not
    // computed at all.
    const bool lit = t.light != 1.f && (t.hx != 0 || t.hy != 0);
    // Per tile: 0 = not there, 1 = everywhere, 2 = decide per pixel.
    int cover = 0, dim = 0, glow = 0;
    auto classify = [&](float d) { return d > reach ? 0 : (d < -reach ? 1 : 2); };
    const float toneR = std::max({std::fabs(t.sx), std::fabs(t.sy), std::fabs(t.hx), std::fabs(t.hy)}) * 1.5f;
    // The tones sample the shape at shifted points as well, so the edge search is widened by the
    // largest offset; 1.5 times covers a diagonal shift, which is at most 1.42 times as long as
    // its larger part.
    const float tileR = (float(kTile) * 0.75f + reach + 1.f) / s + toneR;
    scan(
        x0, y0, x1, y1,
        [&](float lx, float ly) {
            if constexpr (requires { sdf.beginTile(0.f, 0.f, 0.f); }) sdf.beginTile(lx, ly, tileR);
            cover = classify((sdf(lx, ly) + inset) * s);
            if (cover == 0) return false;
            // The tone crescents lie where the point is *outside* the moved copies.
            dim = classify((sdf(lx + t.sx, ly + t.sy) + inset) * s);
            // The highlight's copy is moved the opposite way from the shade's, so the two tones
            // lie on opposite sides. A value of 1 means no highlight in this tile.
            glow = lit ? classify((sdf(lx - t.hx, ly - t.hy) + inset) * s) : 1;
            return true;
        },
        [&](int px, int py, float lx, float ly) {
            float cov = cover == 1 ? 1.f : coverageOf((sdf(lx, ly) + inset) * s);
            if (cov <= 0.f) return;
            Color out = c;
            // classify() == 1 means "inside the copy everywhere": no crescent in this tile.
            if (dim == 0)
                out = dark;
            else if (dim == 2) {
                // With an offset of 4 in x at scale 1, a pixel 3 inside the right edge samples a
                // point 1 outside it: ds = 1, fully dark. A pixel 6 inside gives -2 and keeps its
                // colour.
                float ds = (sdf(lx + t.sx, ly + t.sy) + inset) * s;
                if (ds > -0.5f) out = mix(c, dark, clamp01(ds + 0.5f));
            }
            if (lit && glow != 1) {
                float k = glow == 0 ? 1.f : clamp01((sdf(lx - t.hx, ly - t.hy) + inset) * s + 0.5f);
                // Mixed in after the shade, so the light tone wins where a thin shape has both.
                if (k > 0) out = mix(out, light, k);
            }
            blendOver(t_.pixels[size_t(py) * size_t(t_.width) + size_t(px)], out, out.a * cov, mask_);
        });
}

// Offsets are in local units. The shading applies to later shapes of one colour until
// clearShading, apart from their outlines.
void Painter::setShading(Vec2 offset, float shadeFactor, Vec2 highlightOffset, float lightFactor) {
    tone_.on = true;
    tone_.sx = offset.x;
    tone_.sy = offset.y;
    tone_.shade = shadeFactor;
    tone_.hx = highlightOffset.x;
    tone_.hy = highlightOffset.y;
    tone_.light = lightFactor;
}

void Painter::clearShading() { tone_ = Tone{}; }

template <class RowCol>
bool Painter::fillAxisRect(float x, float y, float w, float h, const RowCol& rowColor) {
    // Returning false tells the caller to take the general path: turned rectangles have slanted
    // edges, and tones need a distance. Nothing has been painted at that point.
    if (xf_.b != 0 || xf_.c != 0 || tone_.on) return false;
    float X0 = xf_.a * x + xf_.tx, X1 = xf_.a * (x + w) + xf_.tx;
    float Y0 = xf_.d * y + xf_.ty, Y1 = xf_.d * (y + h) + xf_.ty;
    // A mirrored transform exchanges the two ends, and the loops below need them in ascending
    // order.
    if (X0 > X1) std::swap(X0, X1);
    if (Y0 > Y1) std::swap(Y0, Y1);
    const int px0 = std::max(clipX0_, int(std::floor(X0))), px1 = std::min(clipX1_, int(std::ceil(X1)));
    const int py0 = std::max(clipY0_, int(std::floor(Y0))), py1 = std::min(clipY1_, int(std::ceil(Y1)));
    for (int py = py0; py < py1; ++py) {
        // The part of this pixel row that the rectangle covers: one from y = 2.25 to 5 covers 0.75
        // of row 2. Multiplied by the same measure in x, it gives the exact covered area.
        const float covY = std::min(Y1, float(py + 1)) - std::max(Y0, float(py));
        if (covY <= 0) continue;
        // The colour is asked for once per row at the local y of the row's middle, so gradients
        // passed here may vary in y but not in x.
        const Color c = rowColor((float(py) + 0.5f - xf_.ty) / xf_.d);
        const bool opaque = c.a >= 0.999f && !mask_;
        const uint32_t packed = pack(withAlpha(c, 1.f));
        uint32_t* row = &t_.pixels[size_t(py) * size_t(t_.width)];
        for (int px = px0; px < px1; ++px) {
            const float cov = covY * (std::min(X1, float(px + 1)) - std::max(X0, float(px)));
            if (cov >= 0.999f && opaque)
                row[px] = packed;
            else
                blendOver(row[px], c, c.a * std::min(cov, 1.f), mask_);
        }
    }
    return true;
}

void Painter::fillRect(float x, float y, float w, float h, Color c) { fillRoundRect(x, y, w, h, 0, c); }

void Painter::fillRoundRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0) return;
    if (radius <= 0 && fillAxisRect(x, y, w, h, [c](float) { return c; })) return;
    // The radius is held to half the shorter side, so a larger one gives a pill shape instead of
    // breaking the distance formula.
    float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy, r = std::clamp(radius, 0.f, std::min(hx, hy));
    paintShape(
        x, y, x + w, y + h, 0, [=](float px, float py) { return sdRoundBox(px, py, cx, cy, hx, hy, r); }, c);
}

void Painter::fillCircle(float cx, float cy, float r, Color c) { fillEllipse(cx, cy, r, r, c); }

void Painter::fillEllipse(float cx, float cy, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    paintShape(
        cx - rx, cy - ry, cx + rx, cy + ry, 0,
        [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry); }, c, ellipseSlack(rx, ry));
}

void Painter::fillPolygon(const std::vector<Vec2>& pts, Color c) {
    // Fewer than three points enclose no area.
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    paintShape(x0, y0, x1, y1, 0, PolySdf(pts), c);
}

// The width is in local units, and both ends are round, reaching half the width past the given
// points.
void Painter::line(float x0, float y0, float x1, float y1, float width, Color c) {
    float r = width / 2;
    if (r <= 0) return;
    paintShape(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, 0,
        [=](float px, float py) { return sdSegment(px, py, x0, y0, x1, y1) - r; }, c);
}

void Painter::polyline(const std::vector<Vec2>& pts, float width, Color c) {
    if (pts.empty() || width <= 0) return;
    float r = width / 2;
    // A single point has no segment to measure, so it becomes a dot as wide as the line.
    if (pts.size() == 1) {
        fillCircle(pts[0].x, pts[0].y, r, c);
        return;
    }
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    paintShape(x0 - r, y0 - r, x1 + r, y1 + r, 0, PolylineSdf(pts, r), c);
}

template <class Sdf>
void Painter::outlinePass(float x0, float y0, float x1, float y1, const Sdf& sdf, Color fill, Color outline,
                          float stroke, float slack) {
    if (stroke <= 0 || outline.a <= 0) return;
    const Tone saved = tone_;
    tone_.on = false;  // outlines are never toned
    // An opaque fill will cover the inside, so the outline is painted as a band along the edge.
    // Under a see-through fill it is laid beneath the whole shape, and its colour shows through.
    if (fill.a >= 0.999f && !mask_)
        paintShape(x0, y0, x1, y1, 0, OutlineBand<Sdf>{sdf, stroke + 1.f / xf_.s}, outline, slack);
    else
        paintShape(x0, y0, x1, y1, 0, sdf, outline, slack);
    // The caller's fill comes next and needs the tone that was switched off for the outline.
    tone_ = saved;
}

void Painter::roundRect(float x, float y, float w, float h, float radius, Color fill, Color outline,
                        float stroke) {
    if (w <= 0 || h <= 0) return;
    float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy, r = std::clamp(radius, 0.f, std::min(hx, hy));
    auto sdf = [=](float px, float py) { return sdRoundBox(px, py, cx, cy, hx, hy, r); };
    outlinePass(x, y, x + w, y + h, sdf, fill, outline, stroke, 1.f);
    // The fill is drawn second and pulled in by the stroke, so the outline lies within the given
    // box: 40 wide with a stroke of 2 leaves a fill 36 wide. The fill shrinks even when the
    // outline is transparent.
    paintShape(x, y, x + w, y + h, std::max(stroke, 0.f), sdf, fill);
}

void Painter::circle(float cx, float cy, float r, Color fill, Color outline, float stroke) {
    ellipse(cx, cy, r, r, fill, outline, stroke);
}

void Painter::ellipse(float cx, float cy, float rx, float ry, Color fill, Color outline, float stroke) {
    if (rx <= 0 || ry <= 0) return;
    auto sdf = [=](float px, float py) { return sdEllipse(px, py, cx, cy, rx, ry); };
    const float slack = ellipseSlack(rx, ry);
    outlinePass(cx - rx, cy - ry, cx + rx, cy + ry, sdf, fill, outline, stroke, slack);
    paintShape(cx - rx, cy - ry, cx + rx, cy + ry, std::max(stroke, 0.f), sdf, fill, slack);
}

void Painter::polygon(const std::vector<Vec2>& pts, Color fill, Color outline, float stroke) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // One object serves both passes. With shading on, the fill asks for a larger radius than the
    // outline did, which is why the row cache compares the radius and not just y.
    PolySdf sdf(pts);
    outlinePass(x0, y0, x1, y1, sdf, fill, outline, stroke, 1.f);
    paintShape(x0, y0, x1, y1, std::max(stroke, 0.f), sdf, fill);
}

void Painter::capsule(float x0, float y0, float x1, float y1, float radius, Color fill, Color outline,
                      float stroke) {
    if (radius <= 0) return;
    // radius is the outer one, outline included; the fill's own radius is smaller by the stroke.
    auto sdf = [=](float px, float py) { return sdSegment(px, py, x0, y0, x1, y1) - radius; };
    float bx0 = std::min(x0, x1) - radius, by0 = std::min(y0, y1) - radius;
    float bx1 = std::max(x0, x1) + radius, by1 = std::max(y0, y1) + radius;
    outlinePass(bx0, by0, bx1, by1, sdf, fill, outline, stroke, 1.f);
    paintShape(bx0, by0, bx1, by1, std::max(stroke, 0.f), sdf, fill);
}

// r is the middle of the band: r = 4 and width = 3 paint from 2.5 to 5.5.
void Painter::ring(float cx, float cy, float r, float width, Color c) {
    float hw = width / 2;
    if (hw <= 0) return;
    paintShape(
        cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw, 0,
        [=](float px, float py) { return std::fabs(len(px - cx, py - cy) - r) - hw; }, c);
}

void Painter::verticalGradient(float x, float y, float w, float h, Color top, Color bottom, float radius) {
    if (w <= 0 || h <= 0) return;
    // The quick path works without rounded corners, rotation or shading; otherwise the distance
    // version below draws the same gradient.
    if (radius <= 0 && fillAxisRect(x, y, w, h, [&](float py) { return mix(top, bottom, (py - y) / h); }))
        return;
    float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy, r = std::clamp(radius, 0.f, std::min(hx, hy));
    // Remembers the last row's colour, as neighbouring pixels share a local y when the shape is
    // not turned. The start value lies far from usual coordinates, so the first pixel computes its
    // colour.
    float lastY = -1e30f;
    Color last;
    paintShape(
        x, y, x + w, y + h, 0, [=](float px, float py) { return sdRoundBox(px, py, cx, cy, hx, hy, r); },
        [&](float, float py) {
            if (py != lastY) lastY = py, last = mix(top, bottom, (py - y) / h);
            return last;
        });
}

void Painter::horizontalGradient(float x, float y, float w, float h, Color left, Color right, float radius) {
    if (w <= 0 || h <= 0) return;
    float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy, r = std::clamp(radius, 0.f, std::min(hx, hy));
    paintShape(
        x, y, x + w, y + h, 0, [=](float px, float py) { return sdRoundBox(px, py, cx, cy, hx, hy, r); },
        [=](float px, float) { return mix(left, right, (px - x) / w); });
}

void Painter::radialGlow(float cx, float cy, float r, Color inner, Color outer) {
    if (r <= 0) return;
    // The colour depends on the distance from the centre as a share of r. If outer is transparent,
    // the glow fades out before the circle's edge can show.
    paintShape(
        cx - r, cy - r, cx + r, cy + r, 0, [=](float px, float py) { return len(px - cx, py - cy) - r; },
        [=](float px, float py) { return mix(inner, outer, len(px - cx, py - cy) / r); });
}

namespace {
// Uses 24 bits, which a float holds exactly, so the result runs evenly from 0 to 1 with both ends
// possible.
inline float latticeValue(int x, int y, uint32_t seed) {
    return float(hash3(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}
// Eases the way from 0 to 1 with no slope at either end, so neighbouring noise cells meet without
// a visible crease.
inline float smooth(float t) { return t * t * (3 - 2 * t); }
// The second remainder brings negative indices into range: -1 with n = 8 gives 7. An n of 0 or
// less means no wrapping.
inline int wrapIndex(int i, int n) { return n > 0 ? ((i % n) + n) % n : i; }
}  // namespace

// Blends the four lattice values around the point, first along x and then along y. The result
// stays within 0 to 1, and a cell is one unit wide.
float Painter::noise(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = smooth(x - fx), ty = smooth(y - fy);
    float a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    float c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

void Painter::noiseRow(float x0, float y, float step, int count, uint32_t seed, float* out, int wrapX) {
    if (count <= 0) return;
    const float fy = std::floor(y);
    const int iy = int(fy);
    const float ty = smooth(y - fy);
    // Lattice columns blended to this row once, then interpolated along it.
    const float xEnd = x0 + step * float(count - 1);
    // One column more than the last point's own is needed as its right neighbour: x0 = 2.5, step
    // 0.5 and count 4 end at 4, so columns 2 to 5 are computed. min and max allow a negative step.
    const int c0 = int(std::floor(std::min(x0, xEnd))), c1 = int(std::floor(std::max(x0, xEnd))) + 1;
    std::vector<float> cols;
    cols.resize(size_t(c1 - c0 + 1));
    for (int c = c0; c <= c1; ++c) {
        // Wrapping the column makes the row repeat every wrapX cells, so that a texture can tile
        // sideways.
        int cx = wrapIndex(c, wrapX);
        float a = latticeValue(cx, iy, seed), b = latticeValue(cx, iy + 1, seed);
        cols[size_t(c - c0)] = a + (b - a) * ty;
    }
    for (int i = 0; i < count; ++i) {
        float x = x0 + step * float(i);
        float fx = std::floor(x);
        int k = int(fx) - c0;
        float t = smooth(x - fx);
        out[i] = cols[size_t(k)] + (cols[size_t(k) + 1] - cols[size_t(k)]) * t;
    }
}

void Painter::grain(float amount, uint32_t seed, float scale) {
    if (amount == 0 || clipX0_ >= clipX1_) return;
    // scale is the size of a noise cell in pixels; the floor keeps the division finite.
    const float inv = 1.f / std::max(scale, 0.01f);
    const float* v = bytes().v;
    std::vector<float> row(size_t(clipX1_ - clipX0_));
    for (int y = clipY0_; y < clipY1_; ++y) {
        noiseRow(float(clipX0_) * inv, float(y) * inv, inv, clipX1_ - clipX0_, seed, row.data());
        for (int x = clipX0_; x < clipX1_; ++x) {
            uint32_t& p = t_.pixels[size_t(y) * size_t(t_.width) + size_t(x)];
            if ((p >> 24) == 0) continue;
            // Smooth noise plus a little per-pixel speckle.
            float n =
                row[size_t(x - clipX0_)] * 0.75f + float(hash3(x, y, seed + 17) & 0xFFFF) / 65535.f * 0.25f;
            // n runs from 0 to 1, so the factor lies between 1 - amount and 1 + amount: with 0.1,
            // n = 0.75 gives 1.05. Colours are scaled and alpha is kept.
            float f = 1.f + amount * (n - 0.5f) * 2.f;
            p = toByte(v[p & 0xFF] * f) | (toByte(v[(p >> 8) & 0xFF] * f) << 8) |
                (toByte(v[(p >> 16) & 0xFF] * f) << 16) | (p & 0xFF000000u);
        }
    }
}

void Painter::shadeBottom(float x, float y, float w, float h, float amount) {
    if (w <= 0 || h <= 0 || amount == 0) return;
    const float* v = bytes().v;
    Vec2 c[4] = {apply({x, y}), apply({x + w, y}), apply({x, y + h}), apply({x + w, y + h})};
    float mnx = c[0].x, mxx = c[0].x, mny = c[0].y, mxy = c[0].y;
    for (const Vec2& p : c) {
        mnx = std::min(mnx, p.x);
        mxx = std::max(mxx, p.x);
        mny = std::min(mny, p.y);
        mxy = std::max(mxy, p.y);
    }
    int px0 = std::max(clipX0_, int(std::floor(mnx))), px1 = std::min(clipX1_, int(std::ceil(mxx)));
    int py0 = std::max(clipY0_, int(std::floor(mny))), py1 = std::min(clipY1_, int(std::ceil(mxy)));
    const float det = xf_.a * xf_.d - xf_.b * xf_.c;
    if (std::fabs(det) < 1e-12f) return;
    const float ia = xf_.d / det, ib = -xf_.b / det, ic = -xf_.c / det, id = xf_.a / det;
    // The band between the two tones is a couple of pixels wide whatever the rect's size.
    const float soft = std::max(0.02f, 2.5f / std::max(1.f, std::min(w, h) * xf_.s));
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px) {
            uint32_t& p = t_.pixels[size_t(py) * size_t(t_.width) + size_t(px)];
            if ((p >> 24) == 0) continue;
            float rx = float(px) + 0.5f - xf_.tx, ry = float(py) + 0.5f - xf_.ty;
            float lx = ia * rx + ib * ry, ly = ic * rx + id * ry;
            // The box loop covers the upright bounds of a turned rectangle, so pixels in its
            // corners have to be left out here. This test has no soft edge.
            if (lx < x || lx > x + w || ly < y || ly > y + h) continue;
            // Runs from 0 at the top left to 1 at the bottom right, so the border at 0.56 slopes:
            // on the left it sits at 0.56 / 0.78 = 0.72 of the height, on the right at 0.34 / 0.78
            // = 0.44.
            float t = (ly - y) / h * 0.78f + (lx - x) / w * 0.22f;
            float k = clamp01((t - 0.56f) / soft + 0.5f);
            if (k <= 0) continue;
            float f = 1.f - amount * k;
            p = toByte(v[p & 0xFF] * f) | (toByte(v[(p >> 8) & 0xFF] * f) << 8) |
                (toByte(v[(p >> 16) & 0xFF] * f) << 16) | (p & 0xFF000000u);
        }
}

void Painter::text(std::string_view s, float cx, float baselineY, float pxSize, Color fill, Color outline,
                   float stroke) {
    auto font = eng::defaultFont();
    if (!font || s.empty() || pxSize <= 0) return;
    // The transform gives the text its place and size, but the letters stay upright under a
    // rotation or mirror.
    const float size = pxSize * xf_.s;
    const float st = (outline.a > 0 && stroke > 0) ? stroke * xf_.s : 0.f;
    Vec2 o = apply({cx, baselineY});
    const float width = font->measure(s, size);
    const int pad = int(std::ceil(st)) + 3;
    // The start is rounded to whole pixels, and cx is the middle of the measured width, not its
    // left end.
    const int ox = int(std::lround(o.x - width / 2)), oy = int(std::lround(o.y));
    // The coverage map is placed relative to the start of the baseline, so its top is negative.
    // The extra ascent, descent and padding leave room for tall marks and the outline; the
    // callback drops what still falls outside.
    const int bx0 = -pad, by0 = -int(std::ceil(font->ascent(size) * 1.2f)) - pad;
    const int bw = int(std::ceil(width)) + 2 * pad + int(size * 0.2f),
              bh = -by0 + int(std::ceil(font->descent(size) * 1.3f)) + pad;
    std::vector<float> cov(size_t(bw) * size_t(bh), 0.f);
    font->rasterize(s, size, [&](int x, int y, float c) {
        int gx = x - bx0, gy = y - by0;
        if (gx < 0 || gy < 0 || gx >= bw || gy >= bh) return;
        float& dst = cov[size_t(gy) * size_t(bw) + size_t(gx)];
        // Letters may touch or overlap, so coverage is added up and capped at 1.
        dst = std::min(1.f, dst + c);
    });
    if (st > 0) {
        std::vector<float> dist(cov.size());
        // Pixels at least half covered count as letter, and the outline is grown from them.
        for (size_t i = 0; i < cov.size(); ++i) dist[i] = cov[i] >= 0.5f ? 0.f : kInf;
        distanceTransform(dist, bw, bh);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                size_t i = size_t(y) * size_t(bw) + size_t(x);
                // Full up to st pixels from the letter and gone one pixel later: with st = 3, a
                // distance of 3.5 gives 0.5. Taking the larger coverage lets the outline lie under
                // the letter's soft edge, so no gap shows between them.
                float c = std::max(cov[i], clamp01(st + 1.f - std::sqrt(dist[i])));
                if (c > 0) blendPixel(ox + bx0 + x, oy + by0 + y, outline, c);
            }
    }
    // The fill goes on after the whole outline, so one letter's outline cannot cover its
    // neighbour.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            float c = cov[size_t(y) * size_t(bw) + size_t(x)];
            if (c > 0) blendPixel(ox + bx0 + x, oy + by0 + y, fill, c);
        }
}

namespace {

// Pixel box (x0, y0, x1, y1 exclusive) of the pixels with any alpha; empty when none.
struct PixBox {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

PixBox inkedBox(const Texture& t) {
    // Starts turned inside out, so the first inked row sets the limits and a picture without ink
    // comes back as empty.
    PixBox b{t.width, t.height, 0, 0};
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* row = &t.pixels[size_t(y) * size_t(t.width)];
        int first = -1, last = -1;
        for (int x = 0; x < t.width; ++x)
            if (row[x] >> 24) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y + 1);
    }
    return b;
}

// The existing pixel goes over paint of colour c and alpha sa ("behind").
inline void blendBehind(uint32_t& p, Color c, float sa) {
    // From here on sa is above 0, so oa is as well and the division holds. A pixel of alpha 0.5
    // with paint of 0.5 behind it ends at 0.75.
    if (sa <= 0) return;
    Color d = unpack(p);
    float oa = d.a + sa * (1 - d.a);
    float k = 1.f / oa;
    p = pack({(d.r * d.a + c.r * sa * (1 - d.a)) * k, (d.g * d.a + c.g * sa * (1 - d.a)) * k,
              (d.b * d.a + c.b * sa * (1 - d.a)) * k, oa});
}

}  // namespace

void Painter::dropShadow(float dx, float dy, float blur, Color c) {
    if (t_.width == 0 || t_.height == 0 || c.a <= 0) return;
    PixBox ink = inkedBox(t_);
    if (ink.empty()) return;
    const int sx = int(std::lround(dx)), sy = int(std::lround(dy));
    const int r = std::max(0, int(std::lround(blur / 2.f)));
    // Two blur passes spread the shadow by 2 * r, so 3 * r + 1 leaves a margin: the pointer's blur
    // of 3 gives r = 2, a spread of 4 and a margin of 7.
    const int m = 3 * r + 1;
    // Work on the shifted ink box grown by the blur's reach.
    const int X0 = std::max(clipX0_, ink.x0 + sx - m), Y0 = std::max(clipY0_, ink.y0 + sy - m);
    const int X1 = std::min(clipX1_, ink.x1 + sx + m), Y1 = std::min(clipY1_, ink.y1 + sy + m);
    if (X0 >= X1 || Y0 >= Y1) return;
    const int w = X1 - X0, h = Y1 - Y0;
    std::vector<float> a(size_t(w) * size_t(h), 0.f);
    const float* v = bytes().v;
    for (int y = 0; y < h; ++y) {
        int yy = Y0 + y - sy;
        if (yy < 0 || yy >= t_.height) continue;
        for (int x = 0; x < w; ++x) {
            int xx = X0 + x - sx;
            if (xx < 0 || xx >= t_.width) continue;
            // Copies the shifted alpha before anything is written, so the shadow does not cast a
            // shadow of its own. Ink outside the clip still casts one into it.
            a[size_t(y) * size_t(w) + size_t(x)] =
                v[t_.pixels[size_t(yy) * size_t(t_.width) + size_t(xx)] >> 24];
        }
    }
    boxBlur(a, w, h, r, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sa = a[size_t(y) * size_t(w) + size_t(x)] * c.a;
            // Less than about half a step of a byte, which would hardly show.
            if (sa <= 0.002f) continue;
            uint32_t& p = t_.pixels[size_t(Y0 + y) * size_t(t_.width) + size_t(X0 + x)];
            if ((p >> 24) == 255) continue;
            blendBehind(p, c, sa);
        }
}

void Painter::outlineSilhouette(float width, Color c) { outlineSilhouette({{width, c}}); }

// Rings are listed from the picture outwards and their widths add up. Negative widths count as 0,
// and a total of 0 draws nothing. Distances are in texture pixels.
void Painter::outlineSilhouette(const std::vector<std::pair<float, Color>>& rings) {
    float total = 0;
    for (const auto& r : rings) total += std::max(0.f, r.first);
    if (t_.width == 0 || t_.height == 0 || total <= 0) return;
    PixBox ink = inkedBox(t_);
    if (ink.empty()) return;
    const int m = int(std::ceil(total)) + 2;
    const int X0 = std::max(clipX0_, ink.x0 - m), Y0 = std::max(clipY0_, ink.y0 - m);
    const int X1 = std::min(clipX1_, ink.x1 + m), Y1 = std::min(clipY1_, ink.y1 + m);
    if (X0 >= X1 || Y0 >= Y1) return;
    const int w = X1 - X0, h = Y1 - Y0;
    std::vector<float> dist(size_t(w) * size_t(h));
    // The outline grows from pixels at least half opaque, so faint edges are ringed from behind
    // instead of pushing the outline outwards. The distances are complete before the first pixel
    // is changed.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dist[size_t(y) * size_t(w) + size_t(x)] =
                (t_.pixels[size_t(Y0 + y) * size_t(t_.width) + size_t(X0 + x)] >> 24) >= 128 ? 0.f : kInf;
    distanceTransform(dist, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = t_.pixels[size_t(Y0 + y) * size_t(t_.width) + size_t(X0 + x)];
            if ((p >> 24) == 255) continue;
            const float d = std::sqrt(dist[size_t(y) * size_t(w) + size_t(x)]);
            if (d > total + 1.f) continue;
            // Rings from the inside out, each one behind what is already there.
            float reach = 0;
            for (const auto& r : rings) {
                reach += std::max(0.f, r.first);
                // Widths of 3 and 2 give reaches of 3 and 5, each with a fade of one pixel. At a
                // distance of 3.5 the first ring covers half and the second fills in behind it.
                blendBehind(p, r.second, clamp01(reach + 1.f - d) * r.second.a);
                if ((p >> 24) == 255) break;  // nothing further out shows through
            }
        }
}

// dx and dy are texture pixels: the transform and the shading play no part, while the clip and the
// mask do.
void Painter::blit(const Texture& src, int dx, int dy, bool mirror) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            uint32_t p = src.at(mirror ? src.width - 1 - x : x, y);
            if ((p >> 24) == 0) continue;
            const int tx = dx + x, ty = dy + y;
            if (tx < clipX0_ || ty < clipY0_ || tx >= clipX1_ || ty >= clipY1_) continue;
            uint32_t& d = t_.pixels[size_t(ty) * size_t(t_.width) + size_t(tx)];
            // Opaque pixels are copied unchanged, which is quick and spares them the way through
            // floats. With the mask on they must blend, to keep the target's alpha.
            if ((p >> 24) == 255 && !mask_)
                d = p;
            else
                blendPixel(tx, ty, unpack(p), 1.f);
        }
}

// Overwrites the pixels within the clip, alpha included, and does not regard the mask; a
// transparent colour therefore erases.
void Painter::clear(Color c) {
    uint32_t p = pack(c);
    for (int y = clipY0_; y < clipY1_; ++y)
        for (int x = clipX0_; x < clipX1_; ++x) t_.pixels[size_t(y) * size_t(t_.width) + size_t(x)] = p;
}

}  // namespace art
