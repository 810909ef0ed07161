// The stack of modal layers: which one is on top, the dimmer under it, and the run held
// while one that holds it is shown.
#include "ui/modal_stack.h"

#include <algorithm>

#include "platform/expect.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "run/beam_walk.h"
#include "run/hero.h"

ModalStack* ModalStack::instance = nullptr;

void ModalStack::awake() { instance = this; }

void ModalStack::onDestroy() {
    if (instance == this) instance = nullptr;
}

ModalLayer* ModalStack::top() {
    return instance && !instance->layers_.empty() ? instance->layers_.back() : nullptr;
}

bool ModalStack::runHeld() { return instance && instance->held_; }

ModalLayer* ModalStack::covering(const eng::GameObject* o) {
    ModalLayer* t = top();
    if (!t || !o || !instance->dimmer) return nullptr;
    const eng::GameObject* topRoot = t->gameObject();
    const eng::GameObject* layerParent = topRoot->parent();
    // The ancestor of o that stands beside the layers (a child of the canvas).
    const eng::GameObject* a = o;
    for (; a && a->parent() != layerParent; a = a->parent())
        if (a == topRoot) return nullptr;
    if (!a || a == topRoot) return nullptr;  // on another canvas, or the top layer itself
    return a->siblingIndex() < instance->dimmer->siblingIndex() ? t : nullptr;
}

void ModalStack::push(ModalLayer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
    layers_.push_back(layer);
    restack();
}

void ModalStack::remove(ModalLayer* layer) {
    auto it = std::find(layers_.begin(), layers_.end(), layer);
    if (it == layers_.end()) return;
    layers_.erase(it);
    restack();
}

void ModalStack::restack() {
    const bool hold = std::any_of(layers_.begin(), layers_.end(), [](ModalLayer* l) { return l->holdsRun; });
    if (hold != held_) holdHero(hold);
    held_ = hold;
    // A scene being torn down takes its objects in no particular order.
    if (!dimmer || dimmer->destroyed()) return;
    if (layers_.empty()) {
        dimmer->setActive(false);
        return;
    }
    eng::GameObject* root = layers_.back()->gameObject();
    if (dimmer->parent() != root->parent()) dimmer->setParent(root->parent(), false);
    dimmer->setAsLastSibling();
    root->setAsLastSibling();
    if (auto* img = dimmer->getComponent<eng::Image>()) img->color.a = layers_.back()->dim;
    dimmer->setActive(true);
}

void ModalStack::holdHero(bool held) {
    // Gravity would carry a falling hero on under the panel.
    // A scene coming down takes its layers away after the controller.
    if (!controllerPresent()) return;
    if (beamWalk().rb) beamWalk().rb->setEnabled(!held);
}

namespace {

void collectCloseButtons(eng::GameObject* o, const CloseOperation& close, std::vector<eng::Button*>& out) {
    if (auto* b = o->getComponent<eng::Button>();
        b && b->operation() == close.name && b->argument() == close.arg)
        out.push_back(b);
    for (eng::GameObject* child : o->children()) collectCloseButtons(child, close, out);
}

}  // namespace

std::vector<eng::Button*> ModalLayer::closeButtons() const {
    std::vector<eng::Button*> out;
    if (!closedBy.name.empty()) collectCloseButtons(gameObject(), closedBy, out);
    return out;
}

void ModalLayer::onEnable() {
    if (ModalStack::instance) ModalStack::instance->push(this);
}

void ModalLayer::onDisable() {
    if (ModalStack::instance) ModalStack::instance->remove(this);
}
