#pragma once
// One modal layer on top at a time. Every panel and dialog that covers the screen (the
// shop, the chests, the item, quest and reward dialogs, the diamonds offer, the city's
// dialogs, the sound menu, the continue offer, the game over) carries a ModalLayer on its
// root, a child of the canvas. The scene's one ModalStack keeps the shown layers in the
// order they were shown: the last one is on top, drawn over every other child of the
// canvas, and the one dimmer is drawn right under it, so that everything else (the layers
// below included, and the wallet counters at the top) is dimmed and refuses taps. Showing
// or hiding a layer's root is all it takes; the operations that open and close panels do
// nothing more than that.
//
// A layer that holds the run (all but the continue offer and the game over, which belong
// to the run's end) stops the run under it: the controller's frame step gates on
// runHeld(), and the hero's body stands still while it holds.
//
// Every layer names the operation that takes it away (closedBy), and a button in it calls
// that operation: the player always has a way out, and the start-up check
// (ui/layer_close_check.h) names a layer that has none.
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class ModalLayer;

class ModalStack : public eng::Behaviour<ModalStack> {
public:
    /// The scene's one stack, set in awake.
    static ModalStack* instance;

    eng::GameObject* dimmer = nullptr;  // full-screen backdrop that swallows taps (scene)

    void awake() override;
    void onDestroy() override;

    /// The layer on top, or null while none is shown.
    static ModalLayer* top();
    /// A shown layer holds the run: the walk, the fall, the cut, the sky and the city's
    /// controls stand still.
    static bool runHeld();
    /// The layer on top when `o` is drawn under the dimmer (so it is dimmed and takes no
    /// tap), else null.
    static ModalLayer* covering(const eng::GameObject* o);
    /// The shown layers, bottom first.
    const std::vector<ModalLayer*>& layers() const { return layers_; }

    // ModalLayer's side.
    void push(ModalLayer* layer);
    void remove(ModalLayer* layer);

private:
    void restack();
    void holdHero(bool held);
    std::vector<ModalLayer*> layers_;
    bool held_ = false;
};

// The operation that takes a layer away, as a button in it calls it (platform/bindings.h):
// its close button, the continue offer's "No thanks", the game over's "Sell".
struct CloseOperation {
    std::string name;
    std::optional<int> arg{};
};

// Marks a panel's root as a modal layer; it joins the stack when shown and leaves it when
// hidden.
class ModalLayer : public eng::Behaviour<ModalLayer> {
public:
    bool holdsRun = true;     // the run stands still while it is shown
    float dim = 0.55f;        // the dimmer's opacity while it is on top
    CloseOperation closedBy;  // what takes it away (scene: named where the builders make it)

    /// The buttons in the layer, shown or hidden, that call closedBy with its argument.
    std::vector<eng::Button*> closeButtons() const;

    void onEnable() override;
    void onDisable() override;
};
