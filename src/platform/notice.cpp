/*
 * Queues player messages in the engine context and shows them one at a time through a scene
 * component. The static calls work on the context's state alone; update() ages the text on screen,
 * clears it when its time is up and takes the oldest waiting one, then apply() carries the result
 * to the card, the text and the alphas. awake() has to come first, since it records the alphas
 * that apply() scales.
 */
#include "platform/notice.h"

#include <algorithm>

#include "platform/engine_context.h"
#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng {

namespace {
EngineContext::Notices& notices() { return engineContext().notice; }
}  // namespace

void Notice::show(const std::string& text) {
    EngineContext::Notices& n = notices();
    if (text.empty() || n.showing == text) return;
    if (std::find(n.waiting.begin(), n.waiting.end(), text) != n.waiting.end()) return;
    n.waiting.push_back(text);
}

bool Notice::showOnce(const std::string& key, const std::string& text) {
    // The key is spent before show() looks at the text, so an empty or already queued text uses it
    // up too and still returns true.
    if (!notices().told.insert(key).second) return false;
    show(text);
    return true;
}

std::string Notice::current() { return notices().showing; }

const std::vector<std::string>& Notice::shown() { return notices().shown; }

std::vector<std::string> Notice::waiting() {
    const EngineContext::Notices& n = notices();
    return {n.waiting.begin(), n.waiting.end()};
}

void Notice::awake() {
    // The builder hands over the card and the text; without them no message would show.
    TOVIK_EXPECT(card && text, "the notice on " + quotedPath(gameObject()) + " has no " +
                                   (card   ? "text"
                                    : text ? "card"
                                           : "card and no text"));
    for (size_t i = 0; i < fading.size(); ++i)
        TOVIK_EXPECT(fading[i], "the notice on " + quotedPath(gameObject()) + " fades a null graphic (" +
                                    indexText(i, fading.size()) + ")");
    // The full alphas are kept because apply() overwrites the live ones; scaling those again would
    // compound the fade frame by frame. A null entry still gets a slot, so the indexes match
    // `fading`.
    opaque_.clear();
    for (const Graphic* g : fading) {
        Opaque o;
        if (g) o.color = g->color.a;
        if (const auto* t = dynamic_cast<const Text*>(g)) o.outline = t->outline.a;
        opaque_.push_back(o);
    }
    apply();
}

void Notice::update() {
    EngineContext::Notices& n = notices();
    if (!n.showing.empty()) {
        n.shownFor += Time::deltaTime();
        if (n.shownFor >= seconds) n.showing.clear();
    }
    // Not an else: the next message starts in the frame that ended the last one, so the card is
    // not hidden between them.
    if (n.showing.empty() && !n.waiting.empty()) {
        n.showing = n.waiting.front();
        n.waiting.pop_front();
        n.shownFor = 0;
        n.shown.push_back(n.showing);
    }
    apply();
}

void Notice::apply() {
    const EngineContext::Notices& n = notices();
    const bool on = !n.showing.empty();
    if (card && card->activeSelf() != on) card->setActive(on);
    if (!on) return;
    if (text && text->text() != n.showing) text->setText(n.showing);
    // In and out over the fade, fully there in between.
    const float edge = std::min(n.shownFor, seconds - n.shownFor);
    // With seconds 4.5 and fadeSeconds 0.25, 0.125 s in gives edge 0.125 and k 0.5, as does 4.375
    // s; at 2 s the edge is 2 and k is clamped to 1.
    const float k = fadeSeconds > 0 ? std::clamp(edge / fadeSeconds, 0.f, 1.f) : 1.f;
    for (size_t i = 0; i < fading.size() && i < opaque_.size(); ++i) {
        if (!fading[i]) continue;
        fading[i]->color.a = opaque_[i].color * k;
        if (auto* t = dynamic_cast<Text*>(fading[i])) t->outline.a = opaque_[i].outline * k;
    }
}

}  // namespace eng
