#include "platform/wiring_check.h"

#include "platform/bindings.h"
#include "platform/engine_context.h"
#include "platform/expect.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace eng {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// `button "x" on screen "panel" (root/panel/box/x)`: the screen is the object just below
// the root (a canvas's panel), or the root itself for a button that sits on it.
std::string describeButton(const std::vector<const GameObject*>& path) {
    std::string where;
    for (const GameObject* o : path) where += (where.empty() ? "" : "/") + o->name();
    const GameObject* screen = path.size() >= 3 ? path[1] : path.front();
    return "button " + quoted(path.back()->name()) + " on screen " + quoted(screen->name()) + " (" + where +
           ")";
}

void checkButtons(const GameObject* o, std::vector<const GameObject*>& path, std::vector<std::string>& out) {
    path.push_back(o);
    if (const auto* b = o->getComponent<Button>(); b && !b->operation().empty()) {
        std::string why = Bindings::misuse(b->operation(), b->argument());
        if (!why.empty()) out.push_back(describeButton(path) + ": " + why);
    }
    for (const GameObject* child : o->children()) checkButtons(child, path, out);
    path.pop_back();
}

}  // namespace

void expectObject(const std::string& name, const std::string& lookedUpBy) {
    engineContext().wiring.expectedObjects[name] = lookedUpBy;
}

std::vector<std::string> wiringProblems(const Scene& scene) {
    std::vector<std::string> out;
    std::vector<const GameObject*> path;
    for (const GameObject* root : scene.roots()) checkButtons(root, path, out);
    for (const auto& [name, who] : engineContext().wiring.expectedObjects)
        if (!scene.findAny(name))
            out.push_back("object " + quoted(name) + " is missing (" + who + " looks it up by name)");
    return out;
}

bool checkWiring(Scene& scene, const std::vector<std::string>& more) {
    std::vector<std::string> problems = wiringProblems(scene);
    problems.insert(problems.end(), more.begin(), more.end());
    if (problems.empty()) return true;
    std::string message;
    for (const std::string& p : problems) message += (message.empty() ? "wiring: " : "\nwiring: ") + p;
    scene.reportBuildError(message);
    // A debug build stops here, saying why (expect.h). Otherwise start-up stops with the
    // build error and reports it; a reload has no one to report it to and logs it.
    stopOnMisuse(message);
    if (scene.loadCount() > 1) logLine(message);
    return false;
}

}  // namespace eng
