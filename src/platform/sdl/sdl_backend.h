#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlDraw;

// The desktop window: "Tovik's Tower", resizable and high-DPI aware, drawn by an
// accelerated renderer with vsync (the software renderer if there is none). Mouse button 1
// and the first finger on a touch screen are the one pointer; Space and Enter are "Jump".
// Sound comes from a float mono device that pulls AudioMixer::instance(); without an
// audio device the game runs silent. A window wider than the game's widest shape shows the
// game in its middle with bars beside it (platform/letterbox.h); the game's screen and the
// pointer's pixels are the game's part then.
class SdlBackend : public Backend {
public:
    static constexpr const char* kTitle = "Tovik's Tower";

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL cannot open its video subsystem (no display to show a window on).
    static bool displayAvailable();

    // Opens a window of width x height screen units (shrunk to fit a smaller display).
    bool init(int width, int height, std::string& error) override;
    RawInput poll() override;
    // Draws the list and shows it; paces to Application::targetFrameRate without vsync.
    void present(const DrawList& list) override;
    double seconds() override;
    bool savePng(const std::string& path) override;

    bool vsync() const { return vsync_; }
    bool hasAudio() const { return audioDevice_ != 0; }
    SDL_Window* window() const { return window_; }

private:
    void openAudio();
    bool ensureFrameTarget(int w, int h);
    void pace();
    void dropRendererTextures();
    // Window coordinates (mouse) to renderer output pixels.
    void windowToPixels(float& x, float& y) const;
    // Draws the bars beside the game's part of the window (made again when its size changes).
    void drawBars(int w, int h);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDraw> draw_;
    // Frames are drawn here and copied to the window, so a screenshot can be read back
    // at any time; null when the renderer has no render targets.
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    // The game's part of the window, in output pixels, and the bars' picture for its size.
    Rect game_;
    SDL_Texture* bars_ = nullptr;
    int barsW_ = 0, barsH_ = 0;
    bool targetsChecked_ = false, targetsSupported_ = false;
    bool presented_ = false;

    uint32_t audioDevice_ = 0;
    bool audioInit_ = false, videoInit_ = false;
    bool vsync_ = false;
    bool minimized_ = false;

    // The pointer.
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    int64_t finger_ = 0;
    // Events held back for the next frame: a press that follows a press or a release in
    // the same frame waits, so that every tap counts once and in order.
    struct Deferred;
    std::unique_ptr<Deferred> deferred_;
    float pointerX_ = 0, pointerY_ = 0;

    uint64_t start_ = 0;
    uint64_t nextFrame_ = 0;
    int vsyncProbe_ = 0;  // frames timed to check that vsync waits
    uint64_t vsyncStart_ = 0;
};

}  // namespace eng
