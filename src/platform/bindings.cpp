#include "platform/bindings.h"

#include <map>

#include "platform/log.h"

namespace eng {

namespace {
std::map<std::string, Bindings::Op>& registry() {
    static std::map<std::string, Bindings::Op> r;
    return r;
}
}  // namespace

void Bindings::add(const std::string& name, Op op) { registry()[name] = std::move(op); }
bool Bindings::has(const std::string& name) { return registry().count(name) > 0; }

void Bindings::invoke(const std::string& name, std::optional<int> arg) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        logLine("no operation named " + name);
        return;
    }
    // Copy: the operation may re-register bindings (a scene reload does).
    Op op = it->second;
    op(arg);
}

std::vector<std::string> Bindings::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

void Bindings::clear() { registry().clear(); }

}  // namespace eng
