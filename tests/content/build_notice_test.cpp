// The notice as the game builds it: over every other screen, readable, clear of the edges,
// and in nobody's way.
#include <gtest/gtest.h>

#include "platform/notice.h"
#include "support/game_fixture.h"

namespace {

class BuiltNotice : public GameFixture {
protected:
    // Looks the card up by name on each call, so no pointer is kept across the repeated boot()
    // calls of the size loop.
    eng::GameObject* card() { return engine->scene().findAny("noticeCard"); }
};

TEST_F(BuiltNotice, ShowsOverEverythingInsideTheEdgesAtEverySize) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        boot(w, h);
        ASSERT_NE(card(), nullptr);
        EXPECT_FALSE(card()->activeInHierarchy());
        // The card must be hidden after boot() and is looked at again only after a step() has
        // followed show().
        eng::Notice::show("Your city could not be saved: the disk is full");
        step();
        ASSERT_TRUE(card()->activeInHierarchy());

        // The comparison below is strict, so another canvas with an equal sorting order fails too.
        // The notice's own canvas is skipped, since it could never be below itself.
        auto* canvas = engine->scene().findAny("noticeCanvas")->getComponent<eng::Canvas>();
        for (eng::Canvas* c : engine->scene().canvases()) {
            if (c == canvas) continue;
            EXPECT_LT(c->sortingOrder, canvas->sortingOrder) << c->gameObject()->name();
        }

        const float scale = eng::Canvas::scaleFactor();
        const eng::Rect r = card()->getComponent<eng::RectTransform>()->screenRect();
        // The margin is 60 canvas units turned into screen pixels. At a scale factor of 0.5 it
        // would be 30 pixels on each side.
        const float edge = 60 * scale;
        EXPECT_GE(r.x, edge);
        EXPECT_GE(r.y, edge);
        EXPECT_LE(r.x + r.w, float(w) - edge);
        EXPECT_LE(r.y + r.h, float(h) - edge);
        auto* text = engine->scene().findAny("noticeText")->getComponent<eng::Text>();
        EXPECT_GE(text->fontSize, 44.f);
        EXPECT_TRUE(text->wrap);
        EXPECT_EQ(text->text(), "Your city could not be saved: the disk is full");
        // Taps go through to whatever is beneath.
        EXPECT_NE(eng::uiHitTest({r.x + r.w / 2, r.y + r.h / 2}), card());
    }
}

}  // namespace
