// The city save file: writing and reading a full city of ten tall buildings (5,000
// floors each, about 1.1 MB), as start-up and every placement do.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_dir.h"
#include "platform/log.h"
#include "saved/nrbf_reader.h"
#include "saved/nrbf_writer.h"
#include "saved/save_system.h"

namespace {

// Builds the same city on every call, so the benchmarks that use it all measure the same bytes.
// Widths run from 2 to 17.75 in quarters and centres from -1 to 1 in sixteenths, all exact as
// floats. Lot 0, floor 1 gets width 9 / 4 = 2.25 and centre (13 - 16) / 16 = -0.1875. Adding k to
// i shifts the widths from lot to lot.
City tallCity() {
    City city{};
    for (int k = 0; k < kCityLots; ++k) {
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        for (int i = 0; i < 5000; ++i)
            b->blocks->add({static_cast<float>(8 + (k + i) % 64) / 4.0f,
                            static_cast<float>((i * 13) % 33 - 16) / 16.0f});
        b->pos = k;
        // Styles stay within 0 to 4, below the 5 that the readers here are given.
        b->style = k % 5;
        city[k] = std::move(b);
    }
    return city;
}

// The city is built before the loop, so only the writing is timed, including the allocation and
// release of the output vector in each round.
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

// The result is destroyed at the end of each round, so the time covers freeing the city as well as
// parsing it.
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

// A cold read, as at start-up: a fresh process loads the city from the data folder the
// way start-up does (the system's file cache holds the file, as after any earlier run),
// its heap and its caches untouched by earlier reads. Each round is a child process.
double coldReadMs(const std::string& dir) {
    // The child sends its time back through this pipe as one raw double. A negative value stands
    // for failure at every step, and the caller tests for that.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        eng::setLogToStderr(false);
        eng::setDataDir(dir);
        // The clock starts inside the child, after the fork and the set-up, so neither is in the
        // result.
        auto t0 = std::chrono::steady_clock::now();
        const std::optional<City> city = SaveSystem::LoadBuildings(5);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!city) ms = -1;
        ssize_t wrote = write(fds[1], &ms, sizeof ms);
        // _exit leaves at once, without the exit handlers and stream flushes the child inherited
        // from the benchmark process, which would otherwise run a second time.
        _exit(wrote == sizeof ms ? 0 : 1);
    }
    // The parent must drop its own write end first: while it is open, the read below would wait
    // forever for a child that died without writing.
    close(fds[1]);
    double ms = -1;
    if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fds[0]);
    int status = 0;
    // Reaps the child so that rounds leave no zombies. The status isn't looked at, since a failed
    // load already arrives as -1 and a missing value as a short read.
    waitpid(pid, &status, 0);
    return ms;
}

// The library's own time for a round includes the fork and the wait, so the counters report the
// times the children measured.
void BM_ReadCityCold(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "tovik-nrbf-cold-bench";
    fs::create_directories(dir);
    const std::string file = (dir / "buildings.fun").string();
    const std::vector<uint8_t> bytes = writeCity(tallCity());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before any
    // child opens the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = coldReadMs(dir.string());
        if (t < 0) {
            state.SkipWithError("the child process could not read the city");
            break;
        }
        ms.push_back(t);
    }
    fs::remove_all(dir);
    // A failure in the first round leaves no times, and the indexing below needs at least one.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    // With all 21 rounds done this is index 10, the eleventh smallest and so the true middle.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_ReadCityCold)->Iterations(21)->Unit(benchmark::kMillisecond);

// Heap in use while counting is on, and its peak (the whole program's operator new goes
// through here; counting costs nothing while it is off).
struct HeapCount {
    bool on = false;
    // Bytes held since counting began and the highest that figure reached, both in the allocator's
    // usable sizes, not the sizes asked for.
    size_t now = 0, peak = 0;
};
HeapCount g_heap;

// The heap a load of a file of ten buildings of 100,000 floors each (22 MB) takes at its
// peak: the file's bytes, the reader's tables and the city it gives.
void BM_ReaderMemory(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int floorsPerLot = 100000;
    const fs::path dir = fs::temp_directory_path() / "tovik-nrbf-memory-bench";
    fs::create_directories(dir);
    City city{};
    for (int k = 0; k < kCityLots; ++k) {
        auto b = std::make_shared<Building>();
        b->blocks = std::make_shared<FloorList>();
        for (int i = 0; i < floorsPerLot; ++i)
            b->blocks->add({static_cast<float>(8 + (k + i) % 64) / 4.0f,
                            static_cast<float>((i * 13) % 33 - 16) / 16.0f});
        b->pos = k;
        b->style = k % 5;
        city[size_t(k)] = std::move(b);
    }
    const std::vector<uint8_t> bytes = writeCity(city);
    // Counting is still off, so neither building this city nor dropping it reaches the figures.
    city = City{};
    std::ofstream((dir / "buildings.fun").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    eng::setLogToStderr(false);
    eng::setDataDir(dir.string());
    size_t peak = 0, kept = 0;
    bool ok = true;
    for (auto _ : state) {
        g_heap = HeapCount{true, 0, 0};
        std::optional<City> loaded = SaveSystem::LoadBuildings(5);
        // Read while the loaded city is still alive: what the load needed only on the way is gone
        // from this figure but remains in the peak.
        kept = g_heap.now;
        peak = g_heap.peak;
        g_heap.on = false;
        ok = ok && loaded.has_value();
    }
    eng::setDataDir("");
    fs::remove_all(dir);
    if (!ok) {
        state.SkipWithError("the city could not be loaded");
        return;
    }
    // Ten lots of 100,000 make 1,000,000 floors, so a peak of 50,000,000 bytes would show as 50
    // per floor.
    const double floors = double(kCityLots) * floorsPerLot;
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["peak_per_floor"] = double(peak) / floors;
    state.counters["city_per_floor"] = double(kept) / floors;
    state.counters["peak_x_file"] = double(peak) / double(bytes.size());
}
BENCHMARK(BM_ReaderMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    // Called once the output has been read to its end. It gives the raw wait status, not the exit
    // code, so callers only compare it with 0.
    status = pclose(p);
    return out;
}

// Calls f n + 3 times and times the last n. n must be at least 1; for 15 the result is index 7,
// the eighth smallest, and an even n gives the upper of the two middle values.
template <class F>
double medianMs(int n, F f) {
    // Warmed up like the other side (its first round, with the JIT, is not counted).
    for (int i = 0; i < 3; ++i) f();
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void BM_VersusPlatformSerializer(benchmark::State& state) {
    int status = 0;
    shell("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1", status);
    if (status != 0) {
        state.SkipWithError(
            "mono or mcs is not installed (apt-get install mono-mcs mono-runtime): not compared");
        for (auto _ : state) {
        }
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "tovik-nrbf-bench";
    fs::create_directories(dir);
    // mcs names the assembly after its output file, and BinaryFormatter looks up types by the
    // assembly name stored in the data, so this file name matters.
    const std::string exe = (dir / "Assembly-CSharp.exe").string();
    const std::string file = (dir / "buildings.fun").string();
    const std::vector<uint8_t> bytes = writeCity(tallCity());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // TOVIK_SOURCE_DIR has to be a string literal, as it is joined to its neighbours at compile
    // time. The compiler's messages go to the same output, for the error below.
    std::string out = shell(
        "mcs -out:'" + exe + "' '" TOVIK_SOURCE_DIR "/tests/fixtures/nrbf/CityFixture.cs' 2>&1", status);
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
        // The output must begin with read_ms: a warning printed before it makes the match fail,
        // and the benchmark is skipped with that text.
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
    // Above 1 the game is faster: 30 ms against 2 ms gives 15. The ratio stays 0 if the loop
    // stopped before the game was timed.
    state.counters["read_x"] = gameRead > 0 ? monoRead / gameRead : 0;
    state.counters["write_x"] = gameWrite > 0 ? monoWrite / gameWrite : 0;
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_VersusPlatformSerializer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The program's heap, counted for BM_ReaderMemory while it asks.
void* operator new(size_t n) {
    // malloc may return null for zero bytes, but operator new must return a real pointer, so at
    // least one byte is asked for.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (g_heap.on) {
        // The usable size is what operator delete can look up again from the pointer alone, so
        // both sides add and subtract the same amount.
        g_heap.now += malloc_usable_size(p);
        g_heap.peak = std::max(g_heap.peak, g_heap.now);
    }
    return p;
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    // A block allocated before counting began may be freed during it. The min stops at zero where
    // the unsigned total would wrap: 100 counted and 256 freed gives 0.
    if (p && g_heap.on) g_heap.now -= std::min(g_heap.now, malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
// The size passed in is ignored, so sized and array deletes all end in the one counted version.
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
