#pragma once
#include <string>

#include "platform/draw_list.h"
#include "platform/input.h"

namespace eng {

// A window (or an offscreen target) that shows draw lists, plus the input and the audio
// device of the platform.
class Backend {
public:
    virtual ~Backend() = default;
    // Creates the window or target of w x h pixels; false with a message on failure.
    virtual bool init(int width, int height, std::string& error) = 0;
    // Collects this frame's input; sets Screen::width/height to the current size.
    virtual RawInput poll() = 0;
    virtual void present(const DrawList& list) = 0;
    // Seconds since an arbitrary start (for frame timing).
    virtual double seconds() = 0;
    // Writes what was presented last as a PNG; false with a log line on failure.
    virtual bool savePng(const std::string& path) = 0;
};

}  // namespace eng
