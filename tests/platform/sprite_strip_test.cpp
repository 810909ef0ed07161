#include "platform/sprite_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/platform_test_support.h"
#include "platform/sprite_renderer.h"

namespace {

using eng::test::drawnValues;

// A column of pieces drawn two ways under the same parent: one strip, and one sprite
// renderer on a child object per piece.
class SpriteStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        eng::Scene& s = engine.scene();
        s.load();
        cam = s.create("cam");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<eng::Camera>()->orthographicSize = 5;
        texture = std::make_shared<eng::Texture>(576, 2040);
        root = s.create("root");
        root->transform().setPosition({0.37f, -1.25f, 0});
        root->transform().setLocalScale({1.1f, 0.9f, 1});
        eng::GameObject* stripObject = s.create("floors", root);
        strip = stripObject->addComponent<eng::SpriteStrip>();
        strip->setTexture(texture);
        strip->sortingOrder = -2;
        sprites = s.create("sprites", root);
    }
    // Adds a piece both ways at a world position.
    void add(eng::Rect rect, eng::Vec3 world, float scale) {
        eng::Scene& s = engine.scene();
        strip->add(rect, strip->transform().localToWorld().inverse().apply(world), {scale, scale});
        eng::GameObject* o = s.create("piece", sprites);
        o->transform().setPosition(world);
        o->transform().setLocalScale({scale, scale, 1});
        auto* sr = o->addComponent<eng::SpriteRenderer>();
        sr->setSprite(eng::Sprite::create(texture, rect));
        sr->sortingOrder = -2;
    }
    // What each way draws with the camera at height y.
    std::pair<std::vector<float>, std::vector<float>> drawnAt(float y) {
        cam->transform().setPosition({0, y, -10});
        strip->gameObject()->setActive(true);
        sprites->setActive(false);
        engine.buildDrawList();
        std::vector<float> a = drawnValues(engine.drawList());
        strip->gameObject()->setActive(false);
        sprites->setActive(true);
        engine.buildDrawList();
        return {a, drawnValues(engine.drawList())};
    }

    eng::Engine engine;
    eng::GameObject* cam = nullptr;
    eng::GameObject* root = nullptr;
    eng::GameObject* sprites = nullptr;
    eng::SpriteStrip* strip = nullptr;
    eng::TexturePtr texture;
};

TEST_F(SpriteStripTest, DrawsWhatSpriteRenderersInThePiecesPlacesDraw) {
    // A climbing column of floors of varying width and centre, more than the view holds.
    for (int i = 0; i < 400; ++i)
        add({float(i % 9) * 7.5f, std::fmod(80.f * float(i), 1920.f), 561.f - float(i % 13) * 11.3f, 80},
            {0.1f * float(i % 5) - 0.2f, -4.139179f + 0.78f * float(i), 0}, 0.974f);
    engine.frame(1.f / 60, {});
    for (float y : {-20.f, 0.f, 3.3f, 77.7f, 150.f, 280.f, 400.f}) {
        SCOPED_TRACE(y);
        auto [fromStrip, fromSprites] = drawnAt(y);
        EXPECT_EQ(fromStrip, fromSprites);
        if (y >= 0 && y <= 280) {
            EXPECT_FALSE(fromStrip.empty());
        }
    }
    // Moved with its parent, it still draws what they draw.
    root->transform().translate({0.5f, 12.25f, 0});
    auto [fromStrip, fromSprites] = drawnAt(40);
    EXPECT_EQ(fromStrip, fromSprites);
}

TEST_F(SpriteStripTest, PiecesInAnyOrderOrATurnedStripAreStillCulledExactly) {
    // Not climbing: the search gives way to a look at every piece.
    for (int i = 0; i < 60; ++i)
        add({0, 0, 200, 120}, {float(i % 7) - 3.f, float((i * 37) % 60) * 0.5f - 8.f, 0}, 1.f);
    for (float y : {-8.f, 0.f, 9.f}) {
        auto [fromStrip, fromSprites] = drawnAt(y);
        EXPECT_EQ(fromStrip, fromSprites) << y;
    }
    root->transform().setLocalEulerAngles({0, 0, 30});
    auto [fromStrip, fromSprites] = drawnAt(0);
    EXPECT_EQ(fromStrip, fromSprites);
    EXPECT_FALSE(fromStrip.empty());
}

}  // namespace
