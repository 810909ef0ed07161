#include "platform/engine_context.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {

// The one global behind the facades: the contexts put in use, latest last. The latest is
// the one they reach; while none is, the standing context serves.
std::vector<EngineContext*> g_inUse;

EngineContext& standing() {
    // Never destroyed, like the log: code that runs while the program exits still finds it.
    static EngineContext* s = new EngineContext;
    return *s;
}

uint64_t clockSeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

EngineContext::EngineContext() : random(clockSeed()) {}

EngineContext& engineContext() { return g_inUse.empty() ? standing() : *g_inUse.back(); }

ContextInUse::ContextInUse(EngineContext& context) : context_(&context) { g_inUse.push_back(context_); }
// Engines may end in any order (a test can make the next one before dropping the last).
ContextInUse::~ContextInUse() { g_inUse.erase(std::find(g_inUse.begin(), g_inUse.end(), context_)); }

}  // namespace eng
