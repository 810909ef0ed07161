#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Camera;
class Renderer;
class Scene;
struct DrawList;

// The world as a camera sees it, into a list whose size is the screen's: the renderers near
// its view (the scene's spatial grid), culled to it, sorted by sorting order, then depth
// (farther first), then age, each emitting its quads. Returns how many were drawn; `near` and
// `shown` are scratch lists that keep their memory from one call to the next.
size_t emitWorld(Scene& scene, const Camera& cam, DrawList& out, std::vector<Renderer*>& near,
                 std::vector<Renderer*>& shown);

}  // namespace eng
