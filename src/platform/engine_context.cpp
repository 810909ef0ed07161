#include "platform/engine_context.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {

// The one global behind the facades: the contexts put in use, latest last. The latest is
// the one they reach; while none is, the standing context serves. Both are never
// destroyed, like the log: code that runs while the program exits still finds them.
std::vector<EngineContext*>& inUse() {
    static auto* contexts = new std::vector<EngineContext*>;
    return *contexts;
}

EngineContext& standing() {
    static EngineContext* s = new EngineContext;
    return *s;
}

uint64_t clockSeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

uint64_t nextSerial() {
    static uint64_t n = 0;
    return ++n;
}

}  // namespace

EngineContext::EngineContext() : serial(nextSerial()), random(clockSeed()) {}

EngineContext& engineContext() {
    std::vector<EngineContext*>& contexts = inUse();
    return contexts.empty() ? standing() : *contexts.back();
}

ContextInUse::ContextInUse(EngineContext& context) : context_(&context) { inUse().push_back(context_); }
// Engines may end in any order (a test can make the next one before dropping the last).
ContextInUse::~ContextInUse() {
    std::vector<EngineContext*>& contexts = inUse();
    contexts.erase(std::find(contexts.begin(), contexts.end(), context_));
}

}  // namespace eng
