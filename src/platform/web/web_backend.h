#pragma once
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/web/canvas_draw.h"

namespace eng {

// The game in a browser page (emscripten): a Canvas2D canvas that fills the page upright
// at the device pixel ratio and follows resizes and rotations; touch and mouse as the one
// pointer (the first finger down, a tap counted once); Space and Enter as "Jump"; sound
// from WebAudio, started by the first tap or key as browsers require. The page's
// JavaScript half is web_runtime.js.
class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The canvas follows the page, so width and height are not used. False without a
    // canvas that can draw.
    bool init(int width, int height, std::string& error) override;
    // One pointer edge per frame, as on the desktop: a press and its release seen in the
    // same frame reach the game in two frames. The page being hidden raises focusLost and
    // minimized, shown again focusGained and restored, each in a frame of its own.
    RawInput poll() override;
    void present(const DrawList& list) override;
    // Presents the list again, drawn whole or only where it differs from the last one.
    void redraw(const DrawList& list, bool whole);
    double seconds() override;
    // The page draws no files; screenshots are taken by the browser. Logs and says false.
    bool savePng(const std::string& path) override;

    // Waits for the browser to rasterise what was presented (for frame-time probes).
    void flush();
    // The page is hidden (the player left it): the browser runs no animation frames then,
    // and a frame that comes anyway is not the game's.
    bool pageHidden() const;
    // Input waits that the last poll left for the next frame.
    bool inputPending() const { return !pending_.empty(); }
    const CanvasDraw& canvasDraw() const { return draw_; }

private:
    struct Event {
        int kind;
        float x, y;
    };
    void fetchEvents();

    CanvasDraw draw_;
    std::deque<Event> pending_;
    bool ready_ = false;
    bool held_ = false;
    float x_ = 0, y_ = 0;
};

}  // namespace eng
