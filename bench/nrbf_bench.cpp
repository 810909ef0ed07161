// The city save file: writing and reading a full city of ten tall buildings (5,000
// floors each, about 1.1 MB), as start-up and every placement do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "saved/nrbf_reader.h"
#include "saved/nrbf_writer.h"

namespace {

City tallCity() {
    City city{};
    for (int k = 0; k < kCityLots; ++k) {
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        for (int i = 0; i < 5000; ++i)
            b->blocks->add({static_cast<float>(8 + (k + i) % 64) / 4.0f,
                            static_cast<float>((i * 13) % 33 - 16) / 16.0f});
        b->pos = k;
        b->style = k % 5;
        city[k] = std::move(b);
    }
    return city;
}

void BM_WriteCity(benchmark::State& state) {
    const City city = tallCity();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out = writeCity(city);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCity)->Unit(benchmark::kMillisecond);

void BM_ReadCity(benchmark::State& state) {
    const std::vector<uint8_t> file = writeCity(tallCity());
    for (auto _ : state) {
        CityReadResult r = readCity(file.data(), file.size(), 5);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.city);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadCity)->Unit(benchmark::kMillisecond);

}  // namespace
