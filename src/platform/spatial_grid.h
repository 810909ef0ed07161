#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace eng {

class Renderer;

// Uniform grid of world cells; each renderer is filed in the cells its bounds cover.
// Renderers too large for the grid are kept in a short list checked every query.
// Renderers filed by height (Renderer::filedByHeight) go into bands of the cells' height
// that span every x instead, so that a move that keeps their height keeps their place.
class SpatialGrid {
public:
    static constexpr float kCell = 4.f;
    static constexpr int kMaxCellsPerRenderer = 64;

    void file(Renderer* r, const Bounds& b);
    void remove(Renderer* r);
    // Appends every renderer whose cells overlap the area (each once); may include
    // renderers slightly outside it.
    void query(const Bounds& area, std::vector<Renderer*>& out);
    size_t size() const { return count_; }
    void clear();

private:
    static uint64_t key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    // The flat list a renderer is kept in besides its cells: the grid's or the bands'.
    std::vector<Renderer*>& flatList(const Renderer* r);
    std::unordered_map<uint64_t, std::vector<Renderer*>> cells_;
    std::unordered_map<int, std::vector<Renderer*>> bands_;
    std::vector<Renderer*> oversize_;
    std::vector<Renderer*> all_;        // filed in cells, for views larger than the grid is worth
    std::vector<Renderer*> allBanded_;  // filed in bands, likewise
    size_t count_ = 0;
    uint32_t stamp_ = 0;
};

}  // namespace eng
