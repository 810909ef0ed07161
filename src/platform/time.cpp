/*
 * Reads and moves the clock in the engine's context: advance() stores the step, adds it to the
 * time and counts a frame.
 */
#include "platform/time.h"

#include "platform/engine_context.h"

namespace eng {

float Time::deltaTime() { return engineContext().time.deltaTime; }
double Time::time() { return engineContext().time.time; }
long Time::frameCount() { return engineContext().time.frameCount; }

void Time::advance(float dt) {
    EngineContext::Clock& c = engineContext().time;
    c.deltaTime = dt;
    c.time += dt;
    ++c.frameCount;
}

}  // namespace eng
