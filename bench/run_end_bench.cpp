// The end of a run: the frame in which a tall tower turns into the run's building (the
// floors drawn, the rows moved out of sight), timed from GameOver to the end of the next
// frame with its draw list, as a player would feel it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.h"
#include "run/fall_and_game_over.h"

namespace {

void endOfRun(benchmark::State& state) {
    const int floors = int(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        bench::Game g("tovik-run-end-bench");
        bench::buildTower(floors);
        g.frames(2);
        auto t0 = std::chrono::steady_clock::now();
        fallAndGameOver().GameOver();
        g.engine.frame(1.f / 60, {});
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s * 1000);
        benchmark::DoNotOptimize(g.engine.drawList().items.size());
    }
    state.counters["worst_ms"] = worst;
}

}  // namespace

BENCHMARK(endOfRun)->ArgName("floors")->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
