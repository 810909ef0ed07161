/*
 * Walks every root's subtree depth first, extending the path by one name at each level, and adds
 * one line for each ModalLayer whose close operation is unnamed or has no button calling it. An
 * empty result means no problem was found.
 */
#include "ui/layer_close_check.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "ui/modal_stack.h"

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string describe(const CloseOperation& close) {
    return quoted(close.name) + (close.arg ? " with " + std::to_string(*close.arg) : "");
}

void checkLayers(const eng::GameObject* o, const std::string& parentPath, std::vector<std::string>& out) {
    const std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
    if (const auto* layer = o->getComponent<ModalLayer>()) {
        const std::string panel = "panel " + quoted(o->name()) + " (" + path + "): ";
        // The empty name is tested first because closeButtons() also returns nothing for it, so
        // the other branch would blame a missing button.
        if (layer->closedBy.name.empty())
            out.push_back(panel + "no close operation (name it where the builder makes the panel)");
        else if (layer->closeButtons().empty())
            out.push_back(panel + "no button in it calls its close operation " + describe(layer->closedBy));
    }
    for (const eng::GameObject* child : o->children()) checkLayers(child, path, out);
}

}  // namespace

std::vector<std::string> layerCloseProblems(const eng::Scene& scene) {
    std::vector<std::string> out;
    for (const eng::GameObject* root : scene.roots()) checkLayers(root, "", out);
    return out;
}
