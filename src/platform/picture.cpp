/*
 * Collects the scene through a temporary camera framing into a draw list and has the backend's
 * drawer turn that into a PNG. drawViewPicture() checks its inputs, swaps the global screen size
 * and the main camera's view for the picture's, gathers the world and the overlay, restores both
 * and only then calls the drawer. setPictureDrawer() has to come before it, or it fails with a
 * reason.
 */
#include "platform/picture.h"

#include <cmath>
#include <utility>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/game_object.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/world_draw.h"

namespace eng {

namespace {

// One for the process, like the backend that sets it.
PictureDrawer& drawer() {
    static PictureDrawer d;
    return d;
}

// While it lives, the screen is the picture's size and the camera looks through its view.
class Framing {
public:
    // The initialisers save the old values before the body overwrites them. The camera keeps its
    // z, so only its x and y move to the view's centre.
    Framing(Camera& cam, const PictureView& view)
        : cam_(cam),
          position_(cam.transform().position()),
          size_(cam.orthographicSize),
          width_(Screen::width),
          height_(Screen::height) {
        Screen::width = view.width;
        Screen::height = view.height;
        cam.transform().setPosition({view.centre.x, view.centre.y, position_.z});
        cam.orthographicSize = view.orthographicSize;
    }
    ~Framing() {
        Screen::width = width_;
        Screen::height = height_;
        cam_.transform().setPosition(position_);
        cam_.orthographicSize = size_;
    }
    Framing(const Framing&) = delete;
    Framing& operator=(const Framing&) = delete;

private:
    Camera& cam_;
    Vec3 position_;
    float size_;
    int width_, height_;
};

}  // namespace

void setPictureDrawer(PictureDrawer d) { drawer() = std::move(d); }
bool canDrawPictures() { return bool(drawer()); }

bool drawViewPicture(const PictureView& view, const std::function<void()>& follow,
                     const std::function<void(DrawList&)>& overlay, std::vector<uint8_t>& png,
                     std::string& why) {
    Camera* cam = Camera::main();
    Scene* scene = Scene::current();
    if (!cam || !scene) {
        why = "there is no camera to look through";
        return false;
    }
    // The size test is written as !(size > 0) so that NaN is refused as well, which size <= 0
    // would let through.
    if (view.width < 1 || view.height < 1 || view.width > kMaxPictureSide || view.height > kMaxPictureSide ||
        !(view.orthographicSize > 0) || !std::isfinite(view.orthographicSize) ||
        !std::isfinite(view.centre.x) || !std::isfinite(view.centre.y)) {
        why = "a picture of " + std::to_string(view.width) + " x " + std::to_string(view.height) +
              " pixels cannot be drawn";
        return false;
    }
    if (!drawer()) {
        why = "this version of the game draws no pictures";
        return false;
    }
    DrawList list;
    {
        Framing framing(*cam, view);
        if (follow) follow();
        list.reset(view.width, view.height, cam->backgroundColor);
        std::vector<Renderer*> near, shown;
        emitWorld(*scene, *cam, list, near, shown);
        if (overlay) overlay(list);
    }
    // Runs after the framing's scope has closed; without it, what follows the camera would stay
    // placed for the picture.
    if (follow) follow();
    // The refusals above return before this, leaving the caller's bytes as they were.
    png.clear();
    return drawer()(list, png, why);
}

}  // namespace eng
