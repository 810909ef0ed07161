#pragma once
// A message for the player, shown for a few seconds over everything else: a save that
// failed, progress that cannot be kept, where a file went. One message shows at a time; the
// others wait their turn, oldest first. Anything may ask for one at any time on the main
// thread, even before the scene is built (the message then waits for the notice to show).
//
// The messages belong to the session (the engine's context): they carry over scene reloads
// and a once-a-session message is given once however often it is asked for. How the notice
// looks is the game's: its builder makes the card and the text and hands them over here.
#include <string>
#include <vector>

#include "platform/component.h"

namespace eng {

class GameObject;
class Graphic;
class Text;

class Notice : public Behaviour<Notice> {
public:
    // Shows `text` once the messages before it have had their turn. A text that is on
    // screen or waiting already is not queued again.
    static void show(const std::string& text);
    // The same, once a session for each `key` (true the first time): later calls with that
    // key do nothing, so that a fault met on every save is told once.
    static bool showOnce(const std::string& key, const std::string& text);
    // The message on screen now ("" for none), the ones waiting, and every one that has been
    // on screen this session, for --state and tests.
    static std::string current();
    static std::vector<std::string> waiting();
    static const std::vector<std::string>& shown();

    // Its look, set by the builder.
    GameObject* card = nullptr;    // shown while a message is; hidden otherwise
    Text* text = nullptr;          // receives the message
    std::vector<Graphic*> fading;  // faded in and out with the message (the card, the text)
    float seconds = 4.5f;          // how long a message shows, fades included
    float fadeSeconds = 0.25f;     // the fade at each end

    bool ticks() const override { return true; }
    void awake() override;
    void update() override;

private:
    void apply();
    struct Opaque {
        float color = 1, outline = 0;  // a fading graphic's own alphas (its text outline's too)
    };
    std::vector<Opaque> opaque_;  // taken at awake
};

}  // namespace eng
