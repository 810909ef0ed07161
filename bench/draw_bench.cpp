// The software draw of one 1080 x 1920 frame: what a headless screenshot costs, and what
// the desktop's fallback renderer does every frame. The list is built once; the timed
// part is the backend drawing it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "city/city_view.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_draw.h"

namespace {

enum class View { Title, TallRun, City };

void softwareDraw(benchmark::State& state) {
    const View view = View(state.range(0));
    bench::Game g("tovik-draw-bench");
    eng::HeadlessBackend backend;
    std::string error;
    if (!backend.init(1080, 1920, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (view == View::TallRun) bench::buildTower(200);
    if (view == View::City) {
        bench::buildCity(200);
        cityView().openCityView();
    }
    g.frames(30);
    g.engine.buildDrawList();
    const eng::DrawList& list = g.engine.drawList();
    backend.present(list);  // uploads the textures
    for (auto _ : state) backend.present(list);
    state.counters["items"] = double(list.items.size());
    state.counters["batches"] = double(backend.draw()->lastStats().batches);
    state.counters["clipped"] = double(backend.draw()->lastStats().clipped);
    state.counters["unscaled"] = double(backend.draw()->lastStats().unscaled);
}

}  // namespace

BENCHMARK(softwareDraw)
    ->ArgName("view")
    ->Arg(int(View::Title))
    ->Arg(int(View::TallRun))
    ->Arg(int(View::City))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
