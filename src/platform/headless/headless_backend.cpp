/*
 * Draws frames into an offscreen surface with SDL's software renderer, and takes time and sound
 * from the number of polls instead of from a device. init() makes the surface, then the renderer
 * on it, then the drawing object, and present(), pixel() and writePng() work on these. poll()
 * moves the clock on and hands out the input set last. With letterboxing the surface holds only
 * the game's part; the bars are added when a picture is written.
 */
#include "platform/headless/headless_backend.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/camera.h"
#include "platform/durable_file_writer.h"
#include "platform/letterbox.h"
#include "platform/log.h"
#include "platform/picture.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_picture.h"

namespace eng {

// A frame time that is zero, negative or not finite becomes 1/60 s, so the clock moves forward
// with every poll.
HeadlessBackend::HeadlessBackend(double frameTime, bool letterbox)
    : frameTime_(std::isfinite(frameTime) && frameTime > 0 ? frameTime : 1.0 / 60.0), letterbox_(letterbox) {}

HeadlessBackend::~HeadlessBackend() {
    // Taken down in the reverse order of init(): the drawing object uses the renderer, and the
    // renderer draws into the surface.
    if (renderer_) setPictureDrawer({});
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool HeadlessBackend::init(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the offscreen target needs a positive size, not " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    windowW_ = width;
    windowH_ = height;
    // From here on width and height mean the game's part, while windowW_ and windowH_ keep the
    // whole target.
    if (letterbox_) {
        const Rect game = Letterbox::gameRect(width, height);
        width = int(game.w);
        height = int(game.h);
    }
    // A software renderer on a surface needs neither the video nor the audio subsystem.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error = "cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
                " offscreen target: " + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        // Cleared as well as freed, so that the destructor does not free it again.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    draw_ = std::make_unique<SdlDraw>(renderer_);
    setPictureDrawer(drawSdlPicture);
    width_ = width;
    height_ = height;
    Screen::width = width;
    Screen::height = height;
    return true;
}

RawInput HeadlessBackend::poll() {
    ++polled_;
    // Screen is shared by the whole program, so each poll puts this target's size back; before
    // init() there is none to set.
    if (width_ > 0) {
        Screen::width = width_;
        Screen::height = height_;
    }
    // Sound plays at the pace of the fixed clock, so that clips end when they would.
    audioDue_ += frameTime_ * kAudioSampleRate;
    // Only whole samples are mixed and the fraction is carried over. At 44100 samples a second and
    // 1/64 s a frame, 689.0625 fall due: 689 are mixed, and every sixteenth frame mixes 690.
    int n = int(audioDue_);
    if (n > 0) {
        audioDue_ -= n;
        audioScratch_.resize(size_t(n));
        AudioMixer::instance().mix(audioScratch_.data(), n);
    }
    return input_;
}

void HeadlessBackend::present(const DrawList& list) {
    if (!renderer_) return;
    draw_->draw(list);
    SDL_RenderPresent(renderer_);
    ++presented_;
}

double HeadlessBackend::seconds() { return double(polled_) * frameTime_; }

bool HeadlessBackend::savePng(const std::string& path) {
    std::string why;
    if (writePng(path, why)) return true;
    logLine("screenshot " + path + ": " + why);
    return false;
}

bool HeadlessBackend::writePng(const std::string& path, std::string& why) {
    if (!renderer_) {
        why = "the offscreen target was never created";
        return false;
    }
    std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, in rows without padding.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0) {
        why = std::string("cannot read the pixels: ") + SDL_GetError();
        return false;
    }
    int outW = width_, outH = height_;
    if (windowW_ != width_ || windowH_ != height_) {
        // The window: the game in its part, the bars beside it.
        Texture window(windowW_, windowH_);
        const Rect game = Letterbox::gameRect(windowW_, windowH_);
        const int gx = int(game.x), gy = int(game.y);
        // Copied row by row, because a window row is longer than a game row when bars stand at the
        // sides.
        for (int y = 0; y < height_; ++y)
            std::memcpy(&window.at(gx, gy + y), rgba.data() + size_t(y) * size_t(width_) * 4,
                        size_t(width_) * 4);
        Letterbox::paintBars(window, game);
        rgba.assign(reinterpret_cast<const uint8_t*>(window.pixels.data()),
                    reinterpret_cast<const uint8_t*>(window.pixels.data() + window.pixels.size()));
        outW = windowW_;
        outH = windowH_;
    }
    std::vector<uint8_t> png;
    if (!encodeOpaquePng(outW, outH, rgba, png)) {  // the screen is opaque
        why = "cannot encode the picture";
        return false;
    }
    // Through a temporary file and a rename: a failure leaves no part of a picture behind.
    const WriteOutcome written = writeFileDurably(path, png);
    if (!written.ok) why = written.why;
    return written.ok;
}

uint32_t HeadlessBackend::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are stepped by the surface's pitch, which may be more than width times 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];  // 0xAARRGGBB
    uint32_t r = (p >> 16) & 0xffu, g = (p >> 8) & 0xffu, b = p & 0xffu;
    // Red and blue change places: 0xFF112233 in the surface is returned as 0xFF332211.
    return 0xff000000u | (b << 16) | (g << 8) | r;
}

}  // namespace eng
