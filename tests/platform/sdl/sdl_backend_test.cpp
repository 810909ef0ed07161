#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/camera.h"
#include "platform/letterbox.h"
#include "platform/platform_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A real window on SDL's offscreen video driver (asked for by name, so it is allowed),
// fed with events pushed into SDL's queue.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LogCapture quiet;
        std::string error;
        if (!backend.init(540, 960, error)) GTEST_SKIP() << "no offscreen video driver: " << error;
        backend.poll();  // whatever the driver sent on its own
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // Mouse coordinates in the window's units scale to renderer pixels.
    Vec2 px(float x, float y) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(backend.window(), &ww, &wh);
        return {x * float(Screen::width) / float(ww), y * float(Screen::height) / float(wh)};
    }

#if defined(__SANITIZE_ADDRESS__)
    // SDL's offscreen driver loads the system's EGL, which keeps some memory to the end
    // (allocated on this thread while the window lives).
    __lsan::ScopedDisabler driverAllocations;
#endif
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    SdlBackend backend;
};

TEST_F(SdlBackendTest, TheMouseIsThePointerAndEveryTapCountsOnce) {
    EXPECT_GT(Screen::width, 0);
    EXPECT_GT(Screen::height, 0);
    // A click inside one frame, then a second press: it waits for the next frame.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEBUTTONUP, 10, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    RawInput a = backend.poll();
    EXPECT_TRUE(a.pointerDown && a.pointerUp && !a.pointerHeld);
    EXPECT_EQ(a.pointer, px(10, 20));
    RawInput b = backend.poll();
    EXPECT_TRUE(b.pointerDown && !b.pointerUp && b.pointerHeld);
    EXPECT_EQ(b.pointer, px(30, 40));
    // Other buttons and the mouse that touch screens fake are not the pointer.
    mouse(SDL_MOUSEBUTTONUP, 50, 60, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 50, 60, SDL_TOUCH_MOUSEID);
    RawInput c = backend.poll();
    EXPECT_TRUE(!c.pointerDown && !c.pointerUp && c.pointerHeld);
    mouse(SDL_MOUSEBUTTONUP, 50, 60);
    RawInput d = backend.poll();
    EXPECT_TRUE(d.pointerUp && !d.pointerHeld);
    EXPECT_EQ(d.pointer, px(50, 60));
}

TEST_F(SdlBackendTest, TheFirstFingerIsThePointerInPixels) {
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);                // a second finger
    RawInput a = backend.poll();
    EXPECT_TRUE(a.pointerDown && a.pointerHeld && !a.pointerUp);
    EXPECT_EQ(a.pointer, (Vec2{0.25f * float(Screen::width), 0.5f * float(Screen::height)}));
    finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    RawInput b = backend.poll();
    EXPECT_TRUE(!b.pointerDown && b.pointerHeld && !b.pointerUp);
    EXPECT_EQ(b.pointer, (Vec2{0.5f * float(Screen::width), 0.75f * float(Screen::height)}));
    finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    RawInput c = backend.poll();
    EXPECT_TRUE(c.pointerUp && !c.pointerHeld);
}

TEST_F(SdlBackendTest, SpaceAndEnterAreJump) {
    struct Case {
        SDL_Keycode key;
        bool repeat;
        bool jump;
    };
    const Case cases[] = {{SDLK_SPACE, false, true}, {SDLK_RETURN, false, true}, {SDLK_KP_ENTER, false, true},
                          {SDLK_SPACE, true, false}, {SDLK_a, false, false},     {SDLK_ESCAPE, false, false}};
    for (const Case& c : cases) {
        key(c.key, c.repeat);
        EXPECT_EQ(backend.poll().jumpPressed, c.jump)
            << SDL_GetKeyName(c.key) << (c.repeat ? " (repeat)" : "");
    }
    EXPECT_FALSE(backend.poll().jumpPressed);
}

TEST_F(SdlBackendTest, WindowEventsAndQuit) {
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    RawInput a = backend.poll();
    EXPECT_TRUE(a.focusLost && a.minimized && !a.focusGained && !a.restored && !a.quit);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    RawInput b = backend.poll();
    EXPECT_TRUE(b.focusGained && b.restored && !b.focusLost && !b.minimized);
    // Losing the focus lets go of a held pointer.
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_TRUE(backend.poll().pointerHeld);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    RawInput c = backend.poll();
    EXPECT_TRUE(c.pointerUp && !c.pointerHeld);
    window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(backend.poll().quit);
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    EXPECT_TRUE(backend.poll().quit);
}

TEST_F(SdlBackendTest, PresentsAndSavesWhatItShowed) {
    test::TempDir dir;
    std::string path = dir.file("window.png");
    test::LogCapture log;
    EXPECT_FALSE(backend.savePng(path)) << "nothing shown yet";
    DrawList list;
    list.reset(Screen::width, Screen::height, Color(0, 0, 1, 1));
    backend.present(list);
    ASSERT_TRUE(backend.savePng(path));
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &w, &h, &n, 4),
                                                       stbi_image_free);
    ASSERT_TRUE(px);
    EXPECT_EQ(w, Screen::width);
    EXPECT_EQ(h, Screen::height);
    EXPECT_EQ(px.get()[2], 255);
    EXPECT_EQ(px.get()[0], 0);
    double t0 = backend.seconds();
    EXPECT_GE(t0, 0);
    EXPECT_GE(backend.seconds(), t0);
}

// A landscape window shows the portrait game in its middle: the game's screen is that part,
// the pointer is in its pixels (left of it, on a bar, below 0), and what the game drew is
// what a screenshot saves.
TEST_F(SdlBackendTest, AWideWindowHoldsTheGameInItsMiddle) {
    SDL_SetWindowSize(backend.window(), 1600, 900);
    backend.poll();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(backend.window()), &pw, &ph);
    if (pw != 1600 || ph != 900) GTEST_SKIP() << "the driver kept the window at " << pw << " x " << ph;
    const Rect game = Letterbox::gameRect(pw, ph);
    EXPECT_EQ(Screen::width, int(game.w));
    EXPECT_EQ(Screen::height, 900);
    mouse(SDL_MOUSEBUTTONDOWN, 800, 450);
    RawInput middle = backend.poll();
    EXPECT_EQ(middle.pointer, (Vec2{800 - game.x, 450}));
    mouse(SDL_MOUSEBUTTONUP, 800, 450);
    backend.poll();
    mouse(SDL_MOUSEBUTTONDOWN, 40, 450);
    RawInput bar = backend.poll();
    EXPECT_TRUE(bar.pointerDown);
    EXPECT_LT(bar.pointer.x, 0.f);
    mouse(SDL_MOUSEBUTTONUP, 40, 450);
    finger(SDL_FINGERDOWN, 3, 0.99f, 0.5f);  // on the right bar, in the next frame
    backend.poll();
    RawInput right = backend.poll();
    EXPECT_TRUE(right.pointerDown);
    EXPECT_GT(right.pointer.x, float(Screen::width));

    test::TempDir dir;
    DrawList list;
    list.reset(Screen::width, Screen::height, Color(0, 1, 0, 1));
    backend.present(list);
    ASSERT_TRUE(backend.savePng(dir.file("game.png")));
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(dir.file("game.png").c_str(), &w, &h, &n));
    EXPECT_EQ(w, int(game.w));
    EXPECT_EQ(h, 900);
}

}  // namespace
}  // namespace eng
