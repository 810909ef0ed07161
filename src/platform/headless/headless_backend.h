#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class SdlDraw;

// The game without a window: frames are drawn by SDL's software renderer into an
// offscreen surface, through the same drawing code as the window. Input is what the
// driver sets, time advances by a fixed step per frame, and the sound mixer is pulled at
// the pace of that clock (its output is dropped). Needs no display and no audio device.
//
// With `letterbox` it stands for the game's window, whatever its shape: a target wider
// than Letterbox::kWidest draws the game in its middle part (the game's screen, which the
// input and pixel() use) and a PNG of it shows the bars beside (platform/letterbox.h).
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameTime = 1.0 / 60.0, bool letterbox = false);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool init(int width, int height, std::string& error) override;
    // The input last given to setInput; advances the clock by one frame.
    RawInput poll() override;
    void present(const DrawList& list) override;
    // Frames polled times the frame time.
    double seconds() override;
    bool savePng(const std::string& path) override;
    // The same, with why it failed instead of a log line: the file is written whole through
    // a temporary file and a rename, or not at all.
    bool writePng(const std::string& path, std::string& why);

    void setInput(const RawInput& in) { input_ = in; }
    double frameTime() const { return frameTime_; }
    // The game's screen, and the whole target (the same unless bars stand beside the game).
    int width() const { return width_; }
    int height() const { return height_; }
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    long framesPresented() const { return presented_; }
    // A pixel of the last frame as 0xAABBGGRR (alpha 255); 0 outside the target.
    uint32_t pixel(int x, int y) const;
    const SdlDraw* draw() const { return draw_.get(); }

private:
    double frameTime_;
    bool letterbox_;
    int width_ = 0, height_ = 0;
    int windowW_ = 0, windowH_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDraw> draw_;
    RawInput input_;
    long polled_ = 0;
    long presented_ = 0;
    double audioDue_ = 0;  // mixer samples owed to the clock
    std::vector<float> audioScratch_;
};

}  // namespace eng
