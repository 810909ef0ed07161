/*
 * Runs the game's window, input, sound and frame pacing on SDL. init() opens the video driver,
 * window, renderer and, if it can, audio; after that a frame is poll() and then present(), which
 * ends in pace(). Both work out game_, the letterboxed part of the window: poll() to shift the
 * pointer and set Screen, present() to place the picture. The picture is drawn into a frame
 * texture when the renderer supports that, and savePng() reads it back from there. The mouse and
 * the first finger are merged into one pointer with at most one press a frame.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/camera.h"
#include "platform/letterbox.h"
#include "platform/log.h"
#include "platform/picture.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/time.h"

namespace eng {

// Events held back by poll() because another press arrived in the same frame; the next poll()
// handles them before new ones.
struct SdlBackend::Deferred {
    std::vector<SDL_Event> events;
};

namespace {

// SDL calls this on its own audio thread. len is in bytes: 4096 of them are 1024 mono float
// samples.
void audioCallback(void*, Uint8* stream, int len) {
    AudioMixer::instance().mix(reinterpret_cast<float*>(stream), len / int(sizeof(float)));
}

bool isJumpKey(SDL_Keycode k) { return k == SDLK_SPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER; }

bool explicitDriver() {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    return env && *env;
}

bool windowless(const char* driver) {
    std::string d = driver ? driver : "";
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

// Without a display SDL falls back to its offscreen driver, whose window nobody sees.
// Unless SDL_VIDEODRIVER names a driver, only the ones that show a window are tried
// (Wayland only with a runtime folder: libwayland cannot connect without one and says
// so on stderr). False if none is left.
bool preferDisplayDrivers() {
    if (explicitDriver()) return true;
    std::string list;
    const bool runtimeDir = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
    // SDL tries the hint's names in order, so its own order is kept. With wayland, x11 and
    // offscreen built in and no runtime folder, the hint is just x11.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || windowless(name)) continue;
        if (std::string(name) == "wayland" && !runtimeDir) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    if (list.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    return true;
}

// Video up on a driver that shows windows (or the one SDL_VIDEODRIVER asked for).
bool initVideo(std::string& error) {
    if (!preferDisplayDrivers()) {
        error = "no video driver that can show a window";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (!explicitDriver() && windowless(SDL_GetCurrentVideoDriver())) {
        // The message is built before the quit, after which SDL no longer has a current driver to
        // name.
        error = std::string("only the ") + SDL_GetCurrentVideoDriver() + " video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

}  // namespace

SdlBackend::SdlBackend() : deferred_(std::make_unique<Deferred>()) {}

// Each step checks its own member, so a half-finished init() is cleaned up too. Closing the audio
// device stops the callback before its subsystem goes; textures go before the renderer, which
// would otherwise free them itself, and the renderer goes before its window.
SdlBackend::~SdlBackend() {
    if (draw_) setPictureDrawer({});
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    draw_.reset();
    if (bars_) SDL_DestroyTexture(bars_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Brings video up and down again without opening a window. SDL counts subsystem starts, so the
// pair leaves video running if someone else had it up.
bool SdlBackend::displayAvailable() {
    std::string why;
    if (!initVideo(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return true;
}

bool SdlBackend::init(int width, int height, std::string& error) {
    // The DPI hint is read when video starts, so it has to come before initVideo().
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is not a finger
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!initVideo(error)) {
        error = "cannot open a window: " + error;
        return false;
    }
    // Recorded at once, so the destructor shuts video down even if a later step returns false.
    videoInit_ = true;

    // A display shorter than the window gets a smaller window of the same shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        // Both sides shrink by one factor to fit 92% of the usable area. A 1080 x 1920 window on a
        // usable 1920 x 1080 gets k = 993.6 / 1920 = 0.5175, so it opens at 559 x 994. The 1 in
        // the list keeps a window that fits from growing.
        float k = std::min({1.f, usable.h * 0.92f / float(height), usable.w * 0.92f / float(width)});
        if (k < 1.f) {
            width = std::max(1, int(std::lround(width * k)));
            height = std::max(1, int(std::lround(height * k)));
        }
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        logLine(std::string("window: no accelerated renderer (") + SDL_GetError() +
                "), using the software one");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    std::string name = "?";
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The renderer may not grant the vsync asked for, and the software fallback does not ask,
        // so pace() goes by what was obtained.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        name = info.name ? info.name : "?";
    }
    draw_ = std::make_unique<SdlDraw>(renderer_);
    setPictureDrawer(drawSdlPicture);  // drawn apart from the window, by the software renderer

    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    game_ = Letterbox::gameRect(pw, ph);
    if (pw > 0 && ph > 0) {
        Screen::width = int(game_.w);
        Screen::height = int(game_.h);
    }
    logLine("window: " + std::to_string(width) + " x " + std::to_string(height) + " (" + std::to_string(pw) +
            " x " + std::to_string(ph) + " pixels), renderer " + name + ", vsync " + (vsync_ ? "on" : "off"));
    openAudio();
    start_ = SDL_GetPerformanceCounter();
    return true;
}

// Failure is logged and not returned, so a machine without sound still runs the game.
void SdlBackend::openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no audio device (") + SDL_GetError() + "); the game plays silent");
        return;
    }
    audioInit_ = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = audioCallback;
    // No changes allowed: SDL converts to what the device wants.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audioDevice_) {
        logLine(std::string("audio: cannot open a device (") + SDL_GetError() + "); the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInit_ = false;
        return;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
}

// Mouse events come in window units, which differ from pixels on high-DPI screens: in a window 800
// wide with 1600 pixels across, x = 100 becomes 200.
void SdlBackend::windowToPixels(float& x, float& y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (ww > 0 && wh > 0) {
        x *= float(pw) / float(ww);
        y *= float(ph) / float(wh);
    }
}

// Serves a device reset, after which the textures are no longer usable. With the pointers null and
// the sizes zero, drawBars() and ensureFrameTarget() build new ones, and savePng() refuses until a
// frame is drawn again.
void SdlBackend::dropRendererTextures() {
    if (draw_) draw_->dropAll();
    if (bars_) SDL_DestroyTexture(bars_);
    bars_ = nullptr;
    barsW_ = barsH_ = 0;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameW_ = frameH_ = 0;
    presented_ = false;
}

RawInput SdlBackend::poll() {
    RawInput in;
    if (!window_) return in;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // The pointer in the game's pixels: left of its part of the window (on a bar) is < 0.
    game_ = Letterbox::gameRect(pw, ph);
    const float gx = game_.x, gy = game_.y;

    std::vector<SDL_Event> events;
    events.swap(deferred_->events);
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);

    bool pressed = false, released = false;  // pointer edges seen this frame
    bool deferring = false;
    for (const SDL_Event& ev : events) {
        // Once one event is put off, all after it are too; otherwise a release could overtake its
        // press.
        if (deferring) {
            deferred_->events.push_back(ev);
            continue;
        }
        bool heldBefore = mouseHeld_ || fingerHeld_;
        // Accepts a press only if no press or release came earlier in this poll. For down, up,
        // down, up in one frame, the first pair is reported now with both pointerDown and
        // pointerUp set, and the second pair waits for the next poll(). Callers set their held
        // flag only on true.
        auto press = [&](float x, float y) -> bool {
            if (pressed || released) {
                deferring = true;
                deferred_->events.push_back(ev);
                return false;
            }
            pressed = true;
            in.pointerDown = true;
            pointerX_ = x;
            pointerY_ = y;
            return true;
        };
        switch (ev.type) {
            case SDL_QUIT:
                in.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        in.quit = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        in.focusLost = true;
                        // A press held while the focus goes would never see its release.
                        if (heldBefore) {
                            // The real release, if it still comes, finds no held flag and is
                            // ignored.
                            mouseHeld_ = fingerHeld_ = false;
                            in.pointerUp = released = true;
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        in.focusGained = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        in.minimized = true;
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Restored also arrives when a maximized window shrinks back, so it counts
                        // only after a minimize.
                        if (minimized_) in.restored = true;
                        minimized_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                in.minimized = true;
                minimized_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                in.restored = true;
                minimized_ = false;
                break;
            case SDL_RENDER_DEVICE_RESET:
                dropRendererTextures();
                break;
            case SDL_RENDER_TARGETS_RESET:
                presented_ = false;  // the frame texture lost its pixels
                break;
            case SDL_KEYDOWN:
                if (!ev.key.repeat && isJumpKey(ev.key.keysym.sym)) in.jumpPressed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches can also arrive as synthetic mouse events with this id; the finger
                // events already cover those, so they are skipped here.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (heldBefore) break;
                {
                    float x = float(ev.button.x), y = float(ev.button.y);
                    windowToPixels(x, y);
                    if (press(x - gx, y - gy)) mouseHeld_ = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (!mouseHeld_) break;
                mouseHeld_ = false;
                pointerX_ = float(ev.button.x);
                pointerY_ = float(ev.button.y);
                windowToPixels(pointerX_, pointerY_);
                pointerX_ -= gx;
                pointerY_ -= gy;
                in.pointerUp = released = true;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) break;
                pointerX_ = float(ev.motion.x);
                pointerY_ = float(ev.motion.y);
                windowToPixels(pointerX_, pointerY_);
                pointerX_ -= gx;
                pointerY_ -= gy;
                break;
            case SDL_FINGERDOWN:
                if (heldBefore) break;  // the first finger is the pointer
                // Finger positions run from 0 to 1 across the window: 0.5 of 1000 pixels, with the
                // game starting at 200, gives 300.
                if (press(ev.tfinger.x * float(pw) - gx, ev.tfinger.y * float(ph) - gy)) {
                    fingerHeld_ = true;
                    finger_ = ev.tfinger.fingerId;
                }
                break;
            case SDL_FINGERMOTION:
                if (!fingerHeld_ || ev.tfinger.fingerId != finger_) break;
                pointerX_ = ev.tfinger.x * float(pw) - gx;
                pointerY_ = ev.tfinger.y * float(ph) - gy;
                break;
            case SDL_FINGERUP:
                if (!fingerHeld_ || ev.tfinger.fingerId != finger_) break;
                fingerHeld_ = false;
                pointerX_ = ev.tfinger.x * float(pw) - gx;
                pointerY_ = ev.tfinger.y * float(ph) - gy;
                in.pointerUp = released = true;
                break;
            default:
                break;
        }
    }
    in.pointerHeld = mouseHeld_ || fingerHeld_;
    in.pointer = {pointerX_, pointerY_};

    // Measured again because the events just pumped may include a resize; the pointer above used
    // the size from before.
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw > 0 && ph > 0) {
        game_ = Letterbox::gameRect(pw, ph);
        Screen::width = int(game_.w);
        Screen::height = int(game_.h);
    }
    return in;
}

// Returns whether frame_ is ready at this size; false makes present() draw straight to the window.
bool SdlBackend::ensureFrameTarget(int w, int h) {
    if (!targetsChecked_) {
        targetsChecked_ = true;
        targetsSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    }
    if (!targetsSupported_ || w <= 0 || h <= 0) return false;
    if (frame_ && frameW_ == w && frameH_ == h) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) {
        logLine(std::string("window: no frame texture (") + SDL_GetError() +
                "), drawing straight to the window");
        // Remembered, so that a failed creation is not tried and logged again each frame.
        targetsSupported_ = false;
        return false;
    }
    // No blending: the frame replaces what is in the window whatever its alpha. Nearest is enough
    // since it is copied one to one.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    frameW_ = w;
    frameH_ = h;
    presented_ = false;
    return true;
}

// The bars are painted on the CPU and kept as a texture until the window size changes or present()
// zeroes the sizes because the game's part moved.
void SdlBackend::drawBars(int w, int h) {
    if (!bars_ || barsW_ != w || barsH_ != h) {
        if (bars_) SDL_DestroyTexture(bars_);
        // Stays zero if the texture cannot be made, so the next frame tries again.
        barsW_ = barsH_ = 0;
        // The game's part stays clear: the bars go over the whole window.
        Texture picture(w, h);
        Letterbox::paintBars(picture, game_);
        bars_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!bars_) return;
        SDL_UpdateTexture(bars_, nullptr, picture.pixels.data(), w * 4);
        SDL_SetTextureBlendMode(bars_, SDL_BLENDMODE_BLEND);
        barsW_ = w;
        barsH_ = h;
    }
    // present() may have left the viewport on the game's part; the bars need the whole window.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, bars_, nullptr, nullptr);
}

void SdlBackend::present(const DrawList& list) {
    if (!renderer_) return;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const Rect game = Letterbox::gameRect(pw, ph);
    if (!(game == game_)) {
        game_ = game;
        barsW_ = barsH_ = 0;  // the bars' picture is made again
    }
    const bool whole = int(game.w) == pw && int(game.h) == ph;
    const SDL_Rect part{int(game.x), int(game.y), int(game.w), int(game.h)};
    if (ensureFrameTarget(part.w, part.h)) {
        SDL_SetRenderTarget(renderer_, frame_);
        draw_->draw(list);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, whole ? nullptr : &part);
        presented_ = true;
    } else {
        if (!whole) SDL_RenderSetViewport(renderer_, &part);
        draw_->draw(list);
    }
    if (!whole) drawBars(pw, ph);
    SDL_RenderPresent(renderer_);
    pace();
}

void SdlBackend::pace() {
    if (vsync_ && !minimized_) {
        // Some drivers report vsync and never wait (virtual displays): if the first frames
        // come faster than any screen refreshes, pace them here instead.
        constexpr int kProbe = 30;
        uint64_t now = SDL_GetPerformanceCounter();
        if (vsyncProbe_ == 0) vsyncStart_ = now;
        if (++vsyncProbe_ == kProbe) {
            double s = double(now - vsyncStart_) / double(SDL_GetPerformanceFrequency());
            // The first call starts the clock and the 30th ends it, so 29 gaps are measured: under
            // 0.058 s means over 500 frames a second, and vsync is given up. At 60 Hz they take
            // about 0.48 s.
            if (s < (kProbe - 1) * 0.002) {
                vsync_ = false;
                logLine("window: vsync does not hold frames back; pacing to " +
                        std::to_string(Application::targetFrameRate) + " frames a second");
            }
        }
        if (vsync_) return;
    }
    int rate = Application::targetFrameRate;
    if (rate <= 0) rate = minimized_ ? 30 : 0;
    if (rate <= 0) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(rate);
    uint64_t now = SDL_GetPerformanceCounter();
    // With a period of 16666 ticks and nextFrame_ at 100000, arriving at 105000 goes on without
    // waiting and aims at 116666, so small delays are made up. Arriving at 120000 is over a period
    // late and starts a new schedule, so no burst of frames follows.
    if (nextFrame_ == 0 || now > nextFrame_ + period) {
        nextFrame_ = now + period;  // first frame, or too far behind to catch up
        return;
    }
    if (now < nextFrame_) {
        // Rounded down, so with 10.7 ms left it sleeps 10 and the loop below spins for the rest.
        uint64_t ms = (nextFrame_ - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(Uint32(ms));
        while (SDL_GetPerformanceCounter() < nextFrame_) {
        }
    }
    // Advances from the planned time, not from now, so oversleeping does not add up.
    nextFrame_ += period;
}

double SdlBackend::seconds() {
    return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
}

// Saves the game's part without the bars, from the texture kept by the last present(). Without
// render targets there is no such texture and this returns false.
bool SdlBackend::savePng(const std::string& path) {
    if (!frame_ || !presented_) {
        logLine("screenshot " + path + ": no frame to save");
        return false;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    bool ok = SdlDraw::savePng(renderer_, path);
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

}  // namespace eng
