// The engine's own cost per frame (update, cull, sort, draw-list build) must follow what is
// on screen, not how many objects the scene holds.
#include <benchmark/benchmark.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"

namespace {

class Spin : public eng::Behaviour<Spin> {
public:
    bool ticks() const override { return true; }
    void update() override { ++frames; }
    long frames = 0;
};

// `total` sprites in a tall column, `onScreen` of them in the camera's view; a few moving
// objects with an update, like a run.
void frameCost(benchmark::State& state) {
    const int total = int(state.range(0));
    const int onScreen = 200;
    eng::Screen::width = 1080;
    eng::Screen::height = 1920;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    s.setBuilder([&](eng::Scene& sc) {
        eng::GameObject* cam = sc.create("Main Camera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<eng::Camera>()->orthographicSize = 8;
        auto tex = std::make_shared<eng::Texture>(64, 64);
        // 200 sprites fill the view (16 units tall): 8 columns of 25 rows; the rest stack above.
        for (int i = 0; i < total; ++i) {
            eng::GameObject* o = sc.create("row");
            int col = i % 8, row = i / 8;
            o->transform().setPosition({float(col) - 4.f, -8.f + float(row) * (16.f / (onScreen / 8)), 0});
            o->addComponent<eng::SpriteRenderer>()->setSprite(eng::Sprite::whole(tex));
        }
        for (int i = 0; i < 20; ++i) sc.create("mover")->addComponent<Spin>();
    });
    s.load();
    engine.frame(1.f / 60, {});
    for (auto _ : state) {
        engine.frame(1.f / 60, {});
        benchmark::DoNotOptimize(engine.drawList().items.data());
    }
    state.counters["drawn"] = double(engine.drawnRenderers());
    state.counters["objects"] = double(s.objectCount());
}

}  // namespace

BENCHMARK(frameCost)->Arg(200)->Arg(100000)->Unit(benchmark::kMicrosecond);
