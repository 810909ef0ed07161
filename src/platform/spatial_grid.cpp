/*
 * Sorts renderers into 4-unit squares of the world by their bounds, so that a view gathers what is
 * near it without walking everything. A renderer is filed in its cells, in height bands or in the
 * oversize list, and in addition in one flat list. Where it went is written into the renderer
 * itself, and removal reads that record back. A query marks what it takes with a fresh stamp, so a
 * renderer met in several cells comes out once.
 */
#include "platform/spatial_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/renderer.h"

namespace eng {

namespace {
// Floor, not a plain cast, keeps cells even across zero: -0.5 / 4 gives cell -1, not 0. The limits
// keep the cast to int defined.
int cellOf(float v) {
    float c = std::floor(v / SpatialGrid::kCell);
    if (!(c > -1e8f)) return -100000000;  // also catches NaN
    if (c > 1e8f) return 100000000;
    return int(c);
}

void eraseFrom(std::vector<Renderer*>& v, Renderer* r) {
    auto pos = std::find(v.begin(), v.end(), r);
    if (pos != v.end()) {
        *pos = v.back();
        v.pop_back();
    }
}
}  // namespace

std::vector<Renderer*>& SpatialGrid::flatList(const Renderer* r) { return r->banded_ ? allBanded_ : all_; }

void SpatialGrid::remove(Renderer* r) {
    if (!r->filed_) return;
    // The flags and cells are those of the last filing; filedByHeight may have changed since.
    if (r->oversize_) {
        oversize_.erase(std::remove(oversize_.begin(), oversize_.end(), r), oversize_.end());
    } else if (r->banded_) {
        for (int y = r->cells_[1]; y <= r->cells_[3]; ++y) {
            auto it = bands_.find(y);
            if (it == bands_.end()) continue;
            eraseFrom(it->second, r);
            if (it->second.empty()) bands_.erase(it);
        }
    } else {
        for (int x = r->cells_[0]; x <= r->cells_[2]; ++x)
            for (int y = r->cells_[1]; y <= r->cells_[3]; ++y) {
                auto it = cells_.find(key(x, y));
                if (it == cells_.end()) continue;
                eraseFrom(it->second, r);
                if (it->second.empty()) cells_.erase(it);
            }
    }
    // Swap-remove from the flat list.
    std::vector<Renderer*>& flat = flatList(r);
    // The last entry moves into the gap and learns its new index. If r is itself the last, it is
    // written onto itself and then popped.
    size_t i = r->allIndex_;
    flat[i] = flat.back();
    flat[i]->allIndex_ = i;
    flat.pop_back();
    r->filed_ = false;
    --count_;
}

void SpatialGrid::file(Renderer* r, const Bounds& b) {
    const bool banded = r->filedByHeight;
    int x0 = banded ? 0 : cellOf(b.minX), y0 = cellOf(b.minY);
    int x1 = banded ? 0 : cellOf(b.maxX), y1 = cellOf(b.maxY);
    // Bounds from 0 to 30 both ways cover 8 by 8 cells, 64, and still fit; 9 by 8 is oversize.
    bool oversize = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMaxCellsPerRenderer;
    if (r->filed_ && r->banded_ == banded && !oversize && !r->oversize_ && r->cells_[0] == x0 &&
        r->cells_[1] == y0 && r->cells_[2] == x1 && r->cells_[3] == y1)
        return;
    // Must run before the fields below are overwritten, since it finds the old places from them.
    remove(r);
    r->filed_ = true;
    r->oversize_ = oversize;
    r->banded_ = banded;
    r->cells_[0] = x0;
    r->cells_[1] = y0;
    r->cells_[2] = x1;
    r->cells_[3] = y1;
    std::vector<Renderer*>& flat = flatList(r);
    r->allIndex_ = flat.size();
    flat.push_back(r);
    ++count_;
    if (oversize) {
        oversize_.push_back(r);
        return;
    }
    if (banded) {
        for (int y = y0; y <= y1; ++y) bands_[y].push_back(r);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(r);
}

void SpatialGrid::query(const Bounds& area, std::vector<Renderer*>& out) {
    ++stamp_;
    int x0 = cellOf(area.minX), y0 = cellOf(area.minY), x1 = cellOf(area.maxX), y1 = cellOf(area.maxY);
    // The flat lists hold these too; the stamp makes take() skip them there.
    for (Renderer* r : oversize_) {
        r->stamp_ = stamp_;
        out.push_back(r);
    }
    auto take = [&](const std::vector<Renderer*>& list) {
        for (Renderer* r : list) {
            if (r->stamp_ == stamp_) continue;
            r->stamp_ = stamp_;
            out.push_back(r);
        }
    };
    // A view wider than the filled part of the grid (or higher than the bands): walk what
    // is filed instead.
    int64_t cells = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1);
    if (cells > int64_t(cells_.size())) {
        take(all_);
    } else {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                auto it = cells_.find(key(x, y));
                if (it != cells_.end()) take(it->second);
            }
    }
    if (int64_t(y1) - y0 + 1 > int64_t(bands_.size())) {
        take(allBanded_);
    } else {
        for (int y = y0; y <= y1; ++y) {
            auto it = bands_.find(y);
            if (it != bands_.end()) take(it->second);
        }
    }
}

void SpatialGrid::clear() {
    // The flat lists also hold the oversize renderers, so no filed flag survives to send a later
    // remove() into an emptied list.
    for (Renderer* r : all_) r->filed_ = false;
    for (Renderer* r : allBanded_) r->filed_ = false;
    cells_.clear();
    bands_.clear();
    oversize_.clear();
    all_.clear();
    allBanded_.clear();
    count_ = 0;
}

}  // namespace eng
