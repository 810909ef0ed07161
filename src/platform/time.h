#pragma once

namespace eng {

// Frame timing as game code sees it (kept in the engine's context).
struct Time {
    static float deltaTime();
    static double time();
    static long frameCount();
    static constexpr float kMaxFrameTime = 1.f / 3.f;
    // Engine side.
    static void advance(float dt);
};

// The frame rate the app asks the backend for. A global, not engine state: the backend
// reads it, and the backend's window exists before any engine and outlives it.
struct Application {
    static inline int targetFrameRate = 60;
};

}  // namespace eng
