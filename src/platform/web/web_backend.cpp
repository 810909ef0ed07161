/*
 * Turns what the page reports into one RawInput per frame and passes draw lists on to the canvas.
 * The EM_JS functions call into Module.tovikWeb. init() must succeed first: until it sets ready_,
 * poll() returns empty input and the drawing calls do nothing. Each poll() takes the canvas size
 * anew, moves the page's events into pending_ and consumes them until an edge has to wait for the
 * next frame. held_, x_ and y_ carry the pointer from frame to frame.
 */
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include "platform/camera.h"
#include "platform/log.h"

// clang-format off
EM_JS(int, tovik_js_init, (), { return Module.tovikWeb.init() ? 1 : 0; });
EM_JS(int, tovik_js_layout, (), { return Module.tovikWeb.layout(); });
EM_JS(int, tovik_js_take_events, (float* out, int max), { return Module.tovikWeb.takeEvents(out, max); });
EM_JS(void, tovik_js_flush, (), { Module.tovikWeb.flush(); });
EM_JS(int, tovik_js_hidden, (), { return Module.tovikWeb.hidden() ? 1 : 0; });
// clang-format on

namespace eng {

namespace {
// Event kinds, as web_runtime.js numbers them.
enum Kind { kDown = 1, kMove = 2, kUp = 3, kCancel = 4, kJump = 5, kHidden = 6, kShown = 7 };
// Where a cancelled press ends: over nothing, so that it clicks nothing.
constexpr float kNowhere = -1e6f;
}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

bool WebBackend::init(int, int, std::string& error) {
    if (!tovik_js_init()) {
        error = "the page has no canvas that can draw in 2D";
        return false;
    }
    ready_ = true;
    // Width sits in the upper 16 bits and height in the lower: 1080 x 1920 arrives as 70780800,
    // and the shift and the mask take it apart again.
    const int size = tovik_js_layout();
    Screen::width = size >> 16;
    Screen::height = size & 0xFFFF;
    logLine("web: canvas " + std::to_string(Screen::width) + " x " + std::to_string(Screen::height) +
            " pixels");
    return true;
}

void WebBackend::fetchEvents() {
    float buf[3 * 64];
    for (;;) {
        const int n = tovik_js_take_events(buf, 64);
        for (int i = 0; i < n; ++i) pending_.push_back({int(buf[3 * i]), buf[3 * i + 1], buf[3 * i + 2]});
        // A full batch may have left more behind, so 130 waiting events take three calls (64, 64,
        // 2), and exactly 64 take a second call that returns none.
        if (n < 64) break;
    }
}

RawInput WebBackend::poll() {
    RawInput in;
    if (!ready_) return in;
    const int size = tovik_js_layout();
    Screen::width = size >> 16;
    Screen::height = size & 0xFFFF;

    fetchEvents();
    bool edge = false;  // a press or a release reached this frame already
    while (!pending_.empty()) {
        const Event ev = pending_.front();
        // The page going away or coming back has a frame of its own, too.
        const bool isEdge = ev.kind == kDown || ev.kind == kUp || ev.kind == kCancel || ev.kind == kHidden ||
                            ev.kind == kShown;
        // The event stays at the front of the queue: of down, move, up, this frame takes the down
        // and the move, and the up waits for the next poll().
        if (isEdge && edge) break;  // the next frame takes it
        pending_.pop_front();
        switch (ev.kind) {
            case kDown:
                // A press during a hold changes nothing, not even the position, and does not count
                // as an edge.
                if (held_) break;
                held_ = true;
                edge = true;
                in.pointerDown = true;
                x_ = ev.x;
                y_ = ev.y;
                break;
            case kMove:
                x_ = ev.x;
                y_ = ev.y;
                break;
            case kUp:
            case kCancel:
                if (!held_) break;
                held_ = false;
                edge = true;
                in.pointerUp = true;
                x_ = ev.kind == kUp ? ev.x : kNowhere;
                y_ = ev.kind == kUp ? ev.y : kNowhere;
                break;
            case kJump:
                in.jumpPressed = true;
                break;
            case kHidden:
                in.focusLost = true;
                in.minimized = true;
                break;
            case kShown:
                in.focusGained = true;
                in.restored = true;
                break;
            default:
                break;
        }
    }
    // The state after the events just taken: true beside pointerDown in a press's frame, false
    // beside pointerUp in a release's.
    in.pointerHeld = held_;
    in.pointer = {x_, y_};
    return in;
}

void WebBackend::present(const DrawList& list) {
    if (ready_) draw_.draw(list);
}

void WebBackend::redraw(const DrawList& list, bool whole) {
    if (ready_) draw_.draw(list, whole);
}

void WebBackend::flush() {
    if (ready_) tovik_js_flush();
}

bool WebBackend::pageHidden() const { return ready_ && tovik_js_hidden(); }

double WebBackend::seconds() { return emscripten_get_now() / 1000.0; }

bool WebBackend::savePng(const std::string& path) {
    logLine("screenshot " + path + ": the web build leaves screenshots to the browser");
    return false;
}

}  // namespace eng
