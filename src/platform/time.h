#pragma once

namespace eng {

// Frame timing as game code sees it.
struct Time {
    static float deltaTime() { return dt_; }
    static double time() { return t_; }
    static long frameCount() { return frames_; }
    static constexpr float kMaxFrameTime = 1.f / 3.f;
    // Engine side.
    static void advance(float dt) {
        dt_ = dt;
        t_ += dt;
        ++frames_;
    }
    static void reset() { dt_ = 0; t_ = 0; frames_ = 0; }

private:
    static inline float dt_ = 0;
    static inline double t_ = 0;
    static inline long frames_ = 0;
};

// The frame rate the app asks the backend for.
struct Application {
    static inline int targetFrameRate = 60;
};

}  // namespace eng
