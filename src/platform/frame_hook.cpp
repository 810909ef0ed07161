#include "platform/frame_hook.h"

#include <algorithm>

#include "platform/expect.h"

namespace eng {

namespace {
// A global, not engine state: a hook registers once, for every engine to come. Never
// destroyed, like the hooks themselves.
std::vector<FrameHook*>& hookList() {
    static auto* hooks = new std::vector<FrameHook*>;
    return *hooks;
}
}  // namespace

const std::vector<FrameHook*>& frameHooks() { return hookList(); }

void addFrameHook(FrameHook* hook) {
    if (!TOVIK_EXPECT(hook, "a null hook")) return;
    auto& hooks = hookList();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void removeFrameHook(FrameHook* hook) {
    auto& hooks = hookList();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

}  // namespace eng
