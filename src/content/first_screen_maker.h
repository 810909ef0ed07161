#pragma once
// Makes what the first frame of a scene shows before that frame is drawn.
#include "platform/component.h"

namespace content {

// Added by setupGame to the scene it built, after every object of it, so that it ticks
// last: in the first frame, once the others have had their start and update (the camera
// fitted to the screen, the hero in his skin and items), it makes the pictures the frame
// shows, all at once (makeFirstScreen), so that drawing the frame waits for none of them;
// then the rest goes to the job pool and so does this object.
class FirstScreenMaker : public eng::Behaviour<FirstScreenMaker> {
public:
    bool ticks() const override { return true; }
    void update() override;
};

}  // namespace content
