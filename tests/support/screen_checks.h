#pragma once
// What the screen tests ask of the interface: where an object is on screen, whether a tap
// there reaches it, and the modal layers (ui/modal_stack.h).
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "ui/modal_stack.h"

namespace screens {

inline eng::Vec2 centreOf(const eng::GameObject* o) {
    eng::Rect r = o->getComponent<eng::RectTransform>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A tap at the middle of the object reaches it (nothing lies over it there).
inline bool takesTap(eng::GameObject* o) {
    eng::GameObject* hit = eng::uiHitTest(centreOf(o));
    return hit && eng::pointerHandlerFor(hit) == o;
}

inline eng::GameObject* topLayer() {
    ModalLayer* t = ModalStack::top();
    return t ? t->gameObject() : nullptr;
}

// The button that takes the layer on top away (one that calls its close operation,
// ModalLayer::closedBy) where a tap reaches it; null when no layer is on top or its way
// out is hidden or covered for now.
inline eng::Button* closeOfTop() {
    ModalLayer* t = ModalStack::top();
    if (!t) return nullptr;
    for (eng::Button* b : t->closeButtons())
        if (b->isActiveAndEnabled() && b->interactable && takesTap(b->gameObject())) return b;
    return nullptr;
}

// The full-screen panels that the main screen's bottom bar opens, with what closes each.
struct PanelOps {
    const char* open;
    const char* close;
};
inline constexpr PanelOps kBarPanels[] = {{"openShopPanel", "closeShopPanel"},
                                          {"openChestPanel", "closeChestPanel"},
                                          {"openSoundMenu", "closeSoundMenu"}};

inline std::string topName() {
    eng::GameObject* t = topLayer();
    return t ? t->name() : "(none)";
}

}  // namespace screens
