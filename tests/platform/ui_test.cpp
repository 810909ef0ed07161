/*
 * Draws the same text from an object that may reuse its earlier layout and from one laid out anew,
 * and demands equal results. Each drawing goes into its own draw list and comes back from
 * drawnValues as a vector of floats, so two drawings compare as plain vectors. One test takes a UI
 * label through a chain of changes; the other sets two world texts against each other in a loaded
 * scene.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/font.h"
#include "platform/platform_test_support.h"
#include "platform/sprite_renderer.h"

namespace {

using eng::test::drawnValues;

// What a label draws in a box, from a Text that has drawn before (and may keep its layout)
// and from a fresh copy of it that lays the text out anew.
struct Label {
    eng::Text kept;
    eng::Rect box{100, 200, 600, 160};
    float scale = 1;
    std::vector<float> drawn(const eng::Text& t) const {
        eng::DrawList list;
        t.emitUI(list, box, scale);
        return drawnValues(list);
    }
    // The copy takes over the settings of kept and may take its layout along. Setting a different
    // text and then the old one back changes the text twice, so a layout made for the old text
    // can't be reused; setting the same text once could pass as no change.
    std::vector<float> fresh() const {
        eng::Text t = kept;
        t.setText(kept.text() + "-");
        t.setText(kept.text());
        return drawn(t);
    }
};

TEST(TextTest, AKeptLayoutDrawsWhatAFreshOneDraws) {
    if (!eng::defaultFont()) GTEST_SKIP() << "no font";
    Label l;
    l.kept.outline = {0, 0, 0, 1};
    l.kept.shadow = {0, 0, 0, 0.5f};
    l.kept.setText("Highscore: 420m");
    const std::vector<float> first = l.drawn(l.kept);
    EXPECT_EQ(l.drawn(l.kept), first);  // drawn again from the kept layout
    EXPECT_EQ(l.fresh(), first);
    // Every change that moves glyphs is seen: text, size, box, wrapping, shrinking, scale.
    const std::vector<std::function<void(Label&)>> changes = {
        [](Label& x) { x.kept.setText("Tower done!"); },
        [](Label& x) { x.kept.fontSize = 90; },
        [](Label& x) { x.box.w = 180; },
        [](Label& x) {
            x.kept.setText("A line that breaks into more than one");
            x.kept.wrap = true;
        },
        [](Label& x) { x.box.h = 40; },
        [](Label& x) { x.kept.shrinkToFit = false; },
        [](Label& x) { x.scale = 0.5f; },
        [](Label& x) {
            x.box.x += 33.3f;
            x.box.y -= 7.7f;
        },  // moved: same layout, new place
        [](Label& x) {
            x.kept.align = eng::Text::HAlign::Right;
            x.kept.valign = eng::Text::VAlign::Top;
        },
    };
    // The changes pile up on one label, so a drawing is compared with the one just before it, not
    // with the first.
    std::vector<float> last = first;
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i](l);
        const std::vector<float> now = l.drawn(l.kept);
        // Without this check, a change that moves nothing would pass the next one without testing
        // anything.
        EXPECT_NE(now, last);
        EXPECT_EQ(now, l.fresh());
        last = now;
    }
}

TEST(TextTest, WorldTextKeepsItsLineUntilTheTextChanges) {
    if (!eng::defaultFont()) GTEST_SKIP() << "no font";
    eng::Screen::width = 1080;
    eng::Screen::height = 1920;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    s.load();
    eng::GameObject* cam = s.create("cam");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<eng::Camera>();
    auto* a = s.create("a")->addComponent<eng::WorldText>();
    auto* b = s.create("b")->addComponent<eng::WorldText>();
    s.finishBuild();
    // a lays out a shorter text first and b doesn't, so a line left over from "-60m" would make
    // the two drawings differ.
    a->setText("-60m");
    const eng::Bounds shortBounds = a->worldBounds();
    a->setText("-1250m");
    b->setText("-1250m");
    eng::DrawList la, lb;
    a->emit(la, *camera);
    b->emit(lb, *camera);
    EXPECT_EQ(drawnValues(la), drawnValues(lb));
    EXPECT_GT(a->worldBounds().width(), shortBounds.width());
    EXPECT_EQ(a->worldBounds().width(), b->worldBounds().width());
}

}  // namespace
