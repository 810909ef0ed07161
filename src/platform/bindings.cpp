/*
 * Keeps named operations in a table and runs them by name with an optional int. Registering wraps
 * each callable into one common signature and stores it with the kind of argument it takes. misuse
 * checks a name and argument against that kind and returns a message; invoke does not consult the
 * kind, so a caller who wants a mismatch reported asks misuse first. The table belongs to the
 * engine context and is looked up again on each call.
 */
#include "platform/bindings.h"

#include "platform/engine_context.h"
#include "platform/expect.h"

namespace eng {

namespace {
std::map<std::string, Bindings::Operation>& registry() { return engineContext().wiring.operations; }

// Why an operation cannot be added: it needs a name and something to run.
std::string unusable(const std::string& name) {
    return name.empty() ? "an operation needs a name" : "operation \"" + name + "\" is given nothing to run";
}

void put(const std::string& name, Bindings::Argument argument, Bindings::Op run) {
    // Assignment replaces an operation already registered under this name, so the last
    // registration wins.
    registry()[name] = {argument, std::move(run)};
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
std::string given(std::optional<int> arg) { return arg ? std::to_string(*arg) : "none"; }
}  // namespace

void Bindings::add(const std::string& name, std::function<void()> op) {
    if (!TOVIK_EXPECT(!name.empty() && op, unusable(name))) return;
    put(name, Argument::None, [op = std::move(op)](std::optional<int>) { op(); });
}
void Bindings::addInt(const std::string& name, std::function<void(int)> op) {
    if (!TOVIK_EXPECT(!name.empty() && op, unusable(name))) return;
    // A missing argument reaches the operation as 0.
    put(name, Argument::Int, [op = std::move(op)](std::optional<int> a) { op(a.value_or(0)); });
}
void Bindings::addBool(const std::string& name, std::function<void(bool)> op) {
    if (!TOVIK_EXPECT(!name.empty() && op, unusable(name))) return;
    // Any nonzero value runs as true, while misuse accepts just 0 and 1: 2 is reported there but
    // invokes with true here.
    put(name, Argument::Bool, [op = std::move(op)](std::optional<int> a) { op(a.value_or(0) != 0); });
}
void Bindings::add(const std::string& name, Op op) {
    if (!TOVIK_EXPECT(!name.empty() && op, unusable(name))) return;
    put(name, Argument::IntOrNone, std::move(op));
}

bool Bindings::has(const std::string& name) { return registry().count(name) > 0; }

// An empty result means that the call fits.
std::string Bindings::misuse(const std::string& name, std::optional<int> arg) {
    auto it = registry().find(name);
    if (it == registry().end()) return "no operation named " + quoted(name);
    const std::string op = "operation " + quoted(name);
    switch (it->second.argument) {
        case Argument::None:
            if (arg) return op + " takes no argument, given " + given(arg);
            break;
        case Argument::Int:
            if (!arg) return op + " takes an int, given none";
            break;
        case Argument::Bool:
            // The test for a missing argument comes first, as it guards the dereferences after it.
            if (!arg || (*arg != 0 && *arg != 1)) return op + " takes a bool (0 or 1), given " + given(arg);
            break;
        case Argument::IntOrNone:
            break;
    }
    return {};
}

void Bindings::invoke(const std::string& name, std::optional<int> arg) {
    auto it = registry().find(name);
    if (!TOVIK_EXPECT(it != registry().end(), "no operation named " + quoted(name))) return;
    // Copy: the operation may re-register bindings (a scene reload does).
    Op op = it->second.run;
    op(arg);
}

std::vector<std::string> Bindings::names() {
    std::vector<std::string> out;
    // The map iterates in key order, so the names come out sorted.
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

void Bindings::remove(const std::string& name) { registry().erase(name); }
void Bindings::clear() { registry().clear(); }

}  // namespace eng
