#pragma once
#include <vector>

namespace eng {

// A part of the platform that lives beside the engine and takes part in every engine's
// life and frame, without the engine knowing it (the ad network is one). It registers once;
// every engine calls the registered hooks in registration order at fixed points:
//
//   engine made       engineStarted
//   each frame        appStateChanged (on focus changes), holdsGame and holdsPointer,
//                     the game clock advances (by 0 while held), tick, then the
//                     main-thread queue and the rest of the frame (engine.h)
//   engine going      engineStopping, before its scene is torn down
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // A new engine starts: drop whatever the last one left behind.
    virtual void engineStarted() {}
    // The engine's scene is about to go: let go of its objects.
    virtual void engineStopping() {}
    // The app went to the background (focus lost, minimised) or came back to the foreground.
    virtual void appStateChanged(bool /*foreground*/) {}
    // While true the game is held still, as a phone pauses an app under a full-screen ad:
    // its clock stops, nothing in the world updates, and only UI takes the pointer.
    virtual bool holdsGame() const { return false; }
    // While true (with holdsGame: the app is away) not even UI takes the pointer: it is let
    // go of off the screen, so a press under way ends without a click and nothing else
    // reaches anything.
    virtual bool holdsPointer() const { return false; }
    // Every frame, held or not, with the frame's time.
    virtual void tick(float /*dt*/) {}
};

// Registration lasts for the process; a hook must outlive every engine. A null hook is a
// misuse (expect.h).
void addFrameHook(FrameHook* hook);
void removeFrameHook(FrameHook* hook);
const std::vector<FrameHook*>& frameHooks();

}  // namespace eng
