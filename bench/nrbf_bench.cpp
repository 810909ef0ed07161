// The city save file: writing and reading a full city of ten tall buildings (5,000
// floors each, about 1.1 MB), as start-up and every placement do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// The same file read and written by the platform serializer (mono's BinaryFormatter, in
// the fixture program of the save-file tests) and by the game, in one run. Prints both
// medians and how many times faster the game is.
std::string shell(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
    return out;
}

template <class F>
double medianMs(int n, F f) {
    // Warmed up like the other side (its first round, with the JIT, is not counted).
    for (int i = 0; i < 3; ++i) f();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void BM_VersusPlatformSerializer(benchmark::State& state) {
    int status = 0;
    shell("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1", status);
    if (status != 0) {
        state.SkipWithError("mono or mcs is not installed (apt-get install mono-mcs mono-runtime): not compared");
        for (auto _ : state) {
        }
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "tovik-nrbf-bench";
    fs::create_directories(dir);
    const std::string exe = (dir / "Assembly-CSharp.exe").string();
    const std::string file = (dir / "buildings.fun").string();
    const std::vector<uint8_t> bytes = writeCity(tallCity());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
    std::string out = shell("mcs -out:'" + exe + "' '" TOVIK_SOURCE_DIR "/tests/fixtures/nrbf/CityFixture.cs' 2>&1", status);
    if (status != 0) {
        state.SkipWithError(("mcs cannot build the fixture program: " + out).c_str());
        for (auto _ : state) {
        }
        return;
    }
    const int n = 15;
    double monoRead = 0, monoWrite = 0, gameRead = 0, gameWrite = 0;
    for (auto _ : state) {
        out = shell("mono '" + exe + "' time '" + file + "' " + std::to_string(n) + " 2>&1", status);
        if (status != 0 || std::sscanf(out.c_str(), "read_ms %lf write_ms %lf", &monoRead, &monoWrite) != 2) {
            state.SkipWithError(("the fixture program's timing failed: " + out).c_str());
            break;
        }
        const City city = tallCity();
        gameRead = medianMs(n, [&] {
            CityReadResult r = readCity(bytes.data(), bytes.size(), 5);
            benchmark::DoNotOptimize(r.city);
        });
        gameWrite = medianMs(n, [&] {
            std::vector<uint8_t> w = writeCity(city);
            benchmark::DoNotOptimize(w.data());
        });
    }
    fs::remove_all(dir);
    state.counters["mono_read_ms"] = monoRead;
    state.counters["mono_write_ms"] = monoWrite;
    state.counters["game_read_ms"] = gameRead;
    state.counters["game_write_ms"] = gameWrite;
    state.counters["read_x"] = gameRead > 0 ? monoRead / gameRead : 0;
    state.counters["write_x"] = gameWrite > 0 ? monoWrite / gameWrite : 0;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_VersusPlatformSerializer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
