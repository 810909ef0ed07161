// Every modal layer names its close operation, and a button in it calls that: a panel
// without a way out is named at start-up.
#include "ui/layer_close_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/wiring_check.h"
#include "support/build_kind.h"
#include "ui/modal_stack.h"

namespace {

using V = std::vector<std::string>;

// Makes an object under parent with a button bound to op. Leaving arg out binds the operation
// without an argument, which is how the cases tell a plain close from one such as closeOne with 2.
eng::GameObject* button(eng::GameObject* parent, const std::string& name, const std::string& op,
                        std::optional<int> arg = std::nullopt) {
    eng::GameObject* o = parent->scene()->create(name, parent);
    o->addComponent<eng::RectTransform>();
    o->addComponent<eng::Button>()->bind(op, arg);
    return o;
}

// Puts a modal layer straight under the canvas, so its path in a problem text is Canvas/ and its
// name. An empty close leaves the layer without a named operation.
eng::GameObject* layer(eng::GameObject* canvas, const std::string& name, const CloseOperation& close) {
    eng::GameObject* o = canvas->scene()->create(name, canvas);
    o->addComponent<eng::RectTransform>();
    o->addComponent<ModalLayer>()->closedBy = close;
    return o;
}

class LayerCloseCheck : public ::testing::Test {
protected:
    // Registers a builder that makes the canvas and hands it to layers, then loads the scene. The
    // load runs the builder, so whatever layers fills in by reference is complete when this
    // returns. The builder keeps its own copy of layers because the parameter ends with this call.
    void build(std::function<void(eng::GameObject* canvas)> layers) {
        engine.scene().setBuilder([layers](eng::Scene& s) {
            eng::GameObject* canvas = s.create("Canvas");
            canvas->addComponent<eng::Canvas>();
            layers(canvas);
        });
        engine.scene().load();
    }
    eng::Engine engine;
};

TEST_F(LayerCloseCheck, APanelWithoutItsWayOutIsNamedShownOrHidden) {
    // Operation and argument both have to match: closeOne with 2 is satisfied by a button passing
    // 2, but not by one passing 1. The unnamed case has a button too, and is still a problem
    // because its layer names no operation.
    struct Case {
        const char* name;
        CloseOperation close;
        const char* button;      // the operation of the button in its box; null: none
        std::optional<int> arg;  // the button's argument
        const char* problem;     // empty: it has its way out
    } cases[] = {
        {"plain", {"closePlain"}, "closePlain", std::nullopt, ""},
        {"withArg", {"closeOne", 2}, "closeOne", 2, ""},
        {"unnamed",
         {},
         "closeUnnamed",
         std::nullopt,
         "no close operation (name it where the builder makes the panel)"},
        {"noButton",
         {"closeNothing"},
         nullptr,
         std::nullopt,
         "no button in it calls its close operation \"closeNothing\""},
        {"otherOp",
         {"closeThis"},
         "closeThat",
         std::nullopt,
         "no button in it calls its close operation \"closeThis\""},
        {"otherArg",
         {"closeOne", 2},
         "closeOne",
         1,
         "no button in it calls its close operation \"closeOne\" with 2"},
    };
    // Filled in the order the layers are made. The final comparison is of whole vectors, so a
    // missing, extra or reordered problem fails the test.
    V want;
    build([&](eng::GameObject* canvas) {
        for (const Case& c : cases) {
            eng::GameObject* root = layer(canvas, c.name, c.close);
            // The button goes one level below the layer, so the check has to search deeper than
            // direct children.
            eng::GameObject* box = canvas->scene()->create(std::string(c.name) + "Box", root);
            if (c.button) button(box, std::string(c.name) + "Close", c.button, c.arg);
            if (*c.problem)
                want.push_back("panel \"" + std::string(c.name) + "\" (Canvas/" + c.name + "): " + c.problem);
        }
        // Hidden, with its close hidden too (it shows when the panel's state says so).
        eng::GameObject* hidden = layer(canvas, "hiddenLayer", {"closeHidden"});
        // Nothing is added to want here: an inactive button inside an inactive layer still counts
        // as its way out.
        button(hidden, "later", "closeHidden")->setActive(false);
        hidden->setActive(false);
        // Its close stands beside it on the canvas, where the layer's dimmer would cover it.
        layer(canvas, "besideIt", {"closeBeside"});
        // The operation matches; only the parent is wrong.
        button(canvas, "besideItClose", "closeBeside");
        want.push_back(
            "panel \"besideIt\" (Canvas/besideIt): no button in it calls its close operation "
            "\"closeBeside\"");
    });
    EXPECT_EQ(layerCloseProblems(engine.scene()), want);
}

TEST_F(LayerCloseCheck, OneStopsStartUpWithTheWiring) {
    if (kAssertsOn) GTEST_SKIP() << "a debug build asserts instead";
    // Starts true so that the expectation below fails if the builder never reaches the check.
    bool passed = true;
    engine.scene().setBuilder([&](eng::Scene& s) {
        eng::GameObject* canvas = s.create("Canvas");
        canvas->addComponent<eng::Canvas>();
        layer(canvas, "trap", {});
        // Runs inside the builder, while the scene is still being built, so the failure ends up in
        // the scene's build error.
        passed = eng::checkWiring(s, layerCloseProblems(s));
    });
    engine.scene().load();
    EXPECT_FALSE(passed);
    EXPECT_EQ(engine.scene().buildError(),
              "wiring: panel \"trap\" (Canvas/trap): no close operation (name it where the builder makes "
              "the panel)");
}

}  // namespace
