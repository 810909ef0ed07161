// The run's effects play by the clock, not by the frame: the same cut looks the same at 30,
// 60 and 144 frames a second, and every effect ends where it began (nothing drifts).
#include <cmath>

#include "effects/camera_kick.h"
#include "effects/cut_sparks.h"
#include "effects/dust_puffs.h"
#include "effects/hero_motion.h"
#include "effects/particles.h"
#include "effects/perfect_pop.h"
#include "effects/piece_landing.h"
#include "effects/row_squash.h"
#include "run/beam_walk.h"
#include "run/hero.h"
#include "run/perfect_streak.h"
#include "support/game_fixture.h"

namespace {

class EffectsTest : public GameFixture {
protected:
    void SetUp() override {}
    template <class C>
    C* component(const std::string& object) {
        eng::GameObject* o = engine->scene().findAny(object);
        return o ? o->getComponent<C>() : nullptr;
    }
    // Steps until `seconds` of game time have passed.
    void run(float seconds) { step(int(std::lround(seconds / dt))); }

    struct Look {
        int sparks = 0;       // sparks in the air 0.15 s after a miss
        float kickY = 0;      // the camera's kick then
        float squashMid = 0;  // the row's squash 0.09 s after a rise ends
        float popScale = 0;   // "Perfect!" 0.1 s after a perfect cut
        float beltAngle = 0;  // the tool belt after 0.5 s of walking
    };
    Look look(float fps) {
        boot(1080, 1920, 1.f / fps);
        Look l;
        skipFirstMoveHint();
        press("startGame");
        run(0.5f);
        l.beltAngle = hero().getComponent<HeroMotion>()->beltAngle();
        cut(1.0f);  // a miss: sparks, dust, the kick, a piece
        run(0.15f);
        l.sparks = component<CutSparks>("cutSparks")->alive();
        l.kickY = component<CameraKick>("Main Camera")->offset().y;
        auto* squash = component<RowSquash>("rowEffects");
        while (runState().hero.y < beamWalk().targetHeight) step();
        run(0.09f);
        l.squashMid = squash->squash();
        cutPerfect();
        run(0.1f);
        l.popScale = perfectStreak().perfectText->gameObject()->getComponent<PerfectPop>()->scale();
        return l;
    }
};

TEST_F(EffectsTest, TheSameCutLooksTheSameAtAnyFrameRate) {
    const Look at60 = look(60);
    EXPECT_GT(at60.sparks, 0);
    EXPECT_LT(at60.kickY, 0);
    EXPECT_GT(at60.squashMid, 0);
    EXPECT_GT(at60.popScale, 1);
    for (float fps : {30.f, 144.f}) {
        const Look l = look(fps);
        EXPECT_EQ(l.sparks, at60.sparks) << fps;
        EXPECT_NEAR(l.kickY, at60.kickY, 0.02f) << fps;
        EXPECT_NEAR(l.squashMid, at60.squashMid, 0.03f) << fps;
        EXPECT_NEAR(l.popScale, at60.popScale, 0.08f) << fps;
        EXPECT_NEAR(l.beltAngle, at60.beltAngle, 4.f) << fps;
    }
}

TEST_F(EffectsTest, EveryEffectEndsWhereItBegan) {
    boot();
    skipFirstMoveHint();
    press("startGame");
    auto* cam = eng::Camera::main();
    const float camX = cam->transform().position().x;
    cut(1.0f);
    run(1.5f);
    // The kick gave the camera back; the squash and the sparks are over; the piece lies on
    // the ground with its puff.
    EXPECT_EQ(component<CameraKick>("Main Camera")->offset().y, 0.f);
    EXPECT_NEAR(cam->transform().position().x, camX, 1e-5f);
    EXPECT_EQ(component<RowSquash>("rowEffects")->squash(), 0.f);
    EXPECT_EQ(beamWalk().metalPart->transform().localScale().y, 1.f);
    EXPECT_EQ(component<CutSparks>("cutSparks")->alive(), 0);
    auto pieces = engine->scene().findAll("piece");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0]->getComponent<PieceLanding>()->landed());
    EXPECT_NEAR(pieces[0]->transform().localEulerAngles().z, 0.f, 1e-4f);
}

TEST_F(EffectsTest, ParticlesFollowTheClock) {
    boot();
    // One particle thrown up under gravity, stepped at three frame rates to the same moment.
    auto sprite = eng::Sprite::whole(std::make_shared<eng::Texture>(4, 4));
    float heights[3];
    const float dts[3] = {1.f / 30, 1.f / 60, 1.f / 144};
    for (int k = 0; k < 3; ++k) {
        ParticlePool pool;
        pool.create(engine->scene(), "testParticle", nullptr, sprite, 2, 0, 0);
        ParticleLaunch s;
        s.vel = {1, 4};
        s.gravity = 10;
        s.life = 1;
        pool.spawn(s);
        for (float t = 0; t < 0.5f - 1e-4f; t += dts[k]) pool.step(dts[k]);
        ASSERT_EQ(pool.alive(), 1);
        heights[k] = pool.positions()[0].y;
        EXPECT_NEAR(pool.positions()[0].x, 0.5f, 1e-3f);
        for (float t = 0; t < 0.6f; t += dts[k]) pool.step(dts[k]);
        EXPECT_EQ(pool.alive(), 0);  // its life is over
    }
    // 4 * 0.5 - 10 * 0.5^2 / 2 = 0.75, to within the step's own error.
    for (float h : heights) EXPECT_NEAR(h, 0.75f, 0.09f);
}

}  // namespace
