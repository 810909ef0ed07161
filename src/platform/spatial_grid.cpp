#include "platform/spatial_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/renderer.h"

namespace eng {

namespace {
int cellOf(float v) {
    float c = std::floor(v / SpatialGrid::kCell);
    if (!(c > -1e8f)) return -100000000;  // also catches NaN
    if (c > 1e8f) return 100000000;
    return int(c);
}
}  // namespace

void SpatialGrid::remove(Renderer* r) {
    if (!r->filed_) return;
    if (r->oversize_) {
        oversize_.erase(std::remove(oversize_.begin(), oversize_.end(), r), oversize_.end());
    } else {
        for (int x = r->cells_[0]; x <= r->cells_[2]; ++x)
            for (int y = r->cells_[1]; y <= r->cells_[3]; ++y) {
                auto it = cells_.find(key(x, y));
                if (it == cells_.end()) continue;
                auto& v = it->second;
                auto pos = std::find(v.begin(), v.end(), r);
                if (pos != v.end()) {
                    *pos = v.back();
                    v.pop_back();
                }
                if (v.empty()) cells_.erase(it);
            }
    }
    // Swap-remove from the flat list.
    size_t i = r->allIndex_;
    all_[i] = all_.back();
    all_[i]->allIndex_ = i;
    all_.pop_back();
    r->filed_ = false;
    --count_;
}

void SpatialGrid::file(Renderer* r, const Bounds& b) {
    int x0 = cellOf(b.minX), y0 = cellOf(b.minY), x1 = cellOf(b.maxX), y1 = cellOf(b.maxY);
    bool oversize = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMaxCellsPerRenderer;
    if (r->filed_ && !oversize && !r->oversize_ && r->cells_[0] == x0 && r->cells_[1] == y0 &&
        r->cells_[2] == x1 && r->cells_[3] == y1)
        return;
    remove(r);
    r->filed_ = true;
    r->oversize_ = oversize;
    r->cells_[0] = x0;
    r->cells_[1] = y0;
    r->cells_[2] = x1;
    r->cells_[3] = y1;
    r->allIndex_ = all_.size();
    all_.push_back(r);
    ++count_;
    if (oversize) {
        oversize_.push_back(r);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(r);
}

void SpatialGrid::query(const Bounds& area, std::vector<Renderer*>& out) {
    ++stamp_;
    int x0 = cellOf(area.minX), y0 = cellOf(area.minY), x1 = cellOf(area.maxX), y1 = cellOf(area.maxY);
    int64_t cells = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1);
    if (cells > int64_t(cells_.size())) {
        // A view wider than the filled part of the grid: walk the occupied cells instead.
        for (Renderer* r : all_) out.push_back(r);
        return;
    }
    for (Renderer* r : oversize_) {
        r->stamp_ = stamp_;
        out.push_back(r);
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto it = cells_.find(key(x, y));
            if (it == cells_.end()) continue;
            for (Renderer* r : it->second) {
                if (r->stamp_ == stamp_) continue;
                r->stamp_ = stamp_;
                out.push_back(r);
            }
        }
}

void SpatialGrid::clear() {
    for (Renderer* r : all_) r->filed_ = false;
    cells_.clear();
    oversize_.clear();
    all_.clear();
    count_ = 0;
}

}  // namespace eng
