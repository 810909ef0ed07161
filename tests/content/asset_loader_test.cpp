#include "content/asset_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/art/painter.h"
#include "content/game_assets.h"
#include "platform/log.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using eng::TexturePtr;

// A picture whose every pixel says which picture and where.
TexturePtr pattern(int w, int h, uint32_t seed) {
    TexturePtr t = art::makeTexture(w, h);
    for (size_t i = 0; i < t->pixels.size(); ++i) t->pixels[i] = seed * 2654435761u + uint32_t(i);
    return t;
}

// Three recipes of pictures and one of a sound; "t.now" is wanted at once.
// Every recipe counts its runs.
struct TinyAssets {
    art::ArtPlan plan;
    std::vector<SoundRecipe> sounds;
    TexturePtr now;
    std::vector<TexturePtr> group;  // two pictures drawn together
    TexturePtr later;
    std::shared_ptr<eng::AudioClip> clip;
    static inline std::atomic<int> draws{0};

    TinyAssets() {
        now = plan.add("t.now", {4, 3}, [] { return ++draws, pattern(4, 3, 1); });
        group = plan.addGroup("t.group", {{2, 2}, {3, 1}}, [] {
            ++draws;
            return std::vector<TexturePtr>{pattern(2, 2, 2), pattern(3, 1, 3)};
        });
        later = plan.add("t.later", {5, 5}, [] { return ++draws, pattern(5, 5, 4); });
        clip = std::make_shared<eng::AudioClip>();
        clip->name = "beep";
        sounds.push_back({clip, [] { return std::vector<float>{0.f, 0.5f, -0.25f, 1.f}; }});
    }
    std::vector<TexturePtr> pictures() const { return {now, group[0], group[1], later}; }
};

const eng::Samples kBeep = {0, 16384, -8192, 32767};

bool samePattern(const TexturePtr& t, uint32_t seed) {
    t->fetchPixels();
    return t->pixels == pattern(t->width, t->height, seed)->pixels;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        dir = fs::temp_directory_path() / ("tovik-loader-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A loader of the tiny assets on the test's cache folder; jobs run only when the
    // test runs them (a pool without threads that is never ticked).
    std::unique_ptr<AssetLoader> loader(TinyAssets& a, std::string folder = "") {
        AssetLoader::Options o;
        o.cacheFolder = folder.empty() ? (dir / "asset-cache").string() : folder;
        o.pool = &pool;
        auto l = std::make_unique<AssetLoader>(std::move(o));
        l->add(a.sounds);
        l->add(a.plan);
        l->makeNow({{a.now.get()}, {}});
        l->queueTheRest();
        return l;
    }
    void runJobs() {
        while (pool.runOneOnThisThread()) {
        }
    }
    void expectAll(const TinyAssets& a) {
        EXPECT_TRUE(samePattern(a.now, 1));
        EXPECT_TRUE(samePattern(a.group[0], 2));
        EXPECT_TRUE(samePattern(a.group[1], 3));
        EXPECT_TRUE(samePattern(a.later, 4));
        a.clip->fetchSamples();
        EXPECT_EQ(a.clip->samples, kBeep);
    }

    fs::path dir;
    eng::JobPool pool{0};
};

TEST_F(AssetLoaderTest, WantedNowAtOnceTheRestByJobsOrWhenFetched) {
    TinyAssets a;
    TinyAssets::draws = 0;
    auto l = loader(a);
    EXPECT_EQ(a.now->pixels.size(), 12u);  // made before makeNow returned
    EXPECT_TRUE(a.group[0]->pixels.empty());
    EXPECT_TRUE(a.later->pixels.empty());
    EXPECT_EQ(l->made(), 1u);
    EXPECT_EQ(pool.queued(), 4u);  // the sound, the group, the later one, and clearing leftovers

    // Needed before its job ran: made on the spot, and counted as not ready.
    EXPECT_TRUE(samePattern(a.group[1], 3));
    EXPECT_EQ(l->notReady(), std::vector<std::string>{"t.group"});
    EXPECT_TRUE(a.group[0]->pixels.empty());  // its partner waits for its own fetch
    EXPECT_TRUE(samePattern(a.group[0], 2));
    EXPECT_EQ(TinyAssets::draws, 2);  // the group was drawn once for both

    // The jobs make the rest; fetching them then is no wait.
    runJobs();
    EXPECT_EQ(TinyAssets::draws, 3);
    EXPECT_TRUE(a.later->pixels.empty());  // in the cache, not in memory
    expectAll(a);
    EXPECT_EQ(l->notReady(), std::vector<std::string>{"t.group"});
    EXPECT_EQ(TinyAssets::draws, 3);
}

// What a built scene shows is made at once with whatever its recipe draws with it: a job
// still queued is taken back and done then; nothing else is touched.
TEST_F(AssetLoaderTest, ThePicturesShownAreMadeAtOnceWithTheirGroup) {
    TinyAssets a;
    TinyAssets::draws = 0;
    auto l = loader(a);  // "t.now" made, the rest queued
    l->makeNow({{a.group[1].get()}, {}});
    EXPECT_EQ(TinyAssets::draws, 2);
    EXPECT_EQ(a.group[0]->pixels.size(), 4u);  // drawn with it
    EXPECT_EQ(a.group[1]->pixels.size(), 3u);
    EXPECT_TRUE(a.later->pixels.empty());
    EXPECT_TRUE(a.clip->samples.empty());
    // Shown again by a later scene: nothing more to do.
    l->makeNow({{a.group[1].get(), a.now.get()}, {}});
    EXPECT_EQ(TinyAssets::draws, 2);
    runJobs();
    expectAll(a);
    EXPECT_EQ(TinyAssets::draws, 3);  // the group's job was taken back: drawn once
    EXPECT_TRUE(l->notReady().empty());
}

TEST_F(AssetLoaderTest, ANextStartReadsEverythingBack) {
    {
        TinyAssets a;
        auto l = loader(a);
        runJobs();
        expectAll(a);
    }
    TinyAssets b;
    TinyAssets::draws = 0;
    auto l = loader(b);
    runJobs();
    expectAll(b);
    EXPECT_EQ(l->made(), 0u);
    EXPECT_EQ(TinyAssets::draws, 0);
    EXPECT_TRUE(l->notReady().empty());
}

TEST_F(AssetLoaderTest, ADamagedOrStaleCacheIsMadeAgainAndRewritten) {
    {
        TinyAssets a;
        auto l = loader(a);
        runJobs();
    }
    const fs::path now = dir / "asset-cache" / "t.now", later = dir / "asset-cache" / "t.later";
    const uint64_t size = fs::file_size(now);
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"truncated", [&] { fs::resize_file(now, size - 1), fs::resize_file(later, 30); }},
        {"a flipped byte",
         [&] {
             for (const fs::path& p : {now, later}) {
                 std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                 f.seekp(std::streamoff(fs::file_size(p) - 3));
                 f.put('\x7f');
             }
         }},
        {"stale (another build's entry)",
         [&] {
             eng::AssetCache cache((dir / "asset-cache").string());
             ASSERT_TRUE(
                 cache.write("t.now", eng::AssetCache::key("t.now", 12, 4) ^ 0x5a, eng::Pixels(12, 9)));
             ASSERT_TRUE(cache.write("t.later", 1234, eng::Pixels(25, 9)));
         }},
        {"gone", [&] { fs::remove(now), fs::remove(later); }},
    };
    for (const Case& c : cases) {
        c.damage();
        TinyAssets b;
        auto l = loader(b);
        runJobs();
        EXPECT_EQ(l->made(), 2u) << c.what;  // those two, and never the damaged data
        expectAll(b);
        TinyAssets again;
        auto next = loader(again);
        runJobs();
        EXPECT_EQ(next->made(), 0u) << c.what << ": written anew";
        expectAll(again);
    }
}

TEST_F(AssetLoaderTest, PixelsAreLetGoOnlyWhenTheyCanBeHadAgain) {
    TinyAssets a;
    auto l = loader(a);
    runJobs();
    for (const TexturePtr& t : a.pictures()) {
        t->fetchPixels();
        const eng::Pixels before = t->pixels;
        t->releasePixels();  // what a backend does after its upload
        EXPECT_TRUE(t->pixels.empty());
        t->fetchPixels();
        EXPECT_EQ(t->pixels, before);
    }
    EXPECT_EQ(l->made(), 4u);  // each recipe once: read back after that, never made again

    // The game reads the pixels of a kept asset: they stay.
    TinyAssets k;
    AssetLoader::Options o;
    o.cacheFolder = (dir / "asset-cache").string();
    o.pool = &pool;
    o.kept = [](const std::string& name) { return name == "t.later"; };
    AssetLoader keeping(std::move(o));
    keeping.add(k.plan);
    keeping.makeNow({});
    keeping.queueTheRest();
    EXPECT_TRUE(samePattern(k.later, 4));  // kept assets are there at once
    k.later->releasePixels();
    EXPECT_FALSE(k.later->pixels.empty());
}

TEST_F(AssetLoaderTest, WithoutAWritableCacheEverythingStaysInMemory) {
    std::ofstream(dir.string()) << "a file, not a folder";
    TinyAssets a;
    TinyAssets::draws = 0;
    auto l = loader(a, (dir / "asset-cache").string());
    runJobs();
    expectAll(a);
    for (const TexturePtr& t : a.pictures()) {
        t->releasePixels();
        EXPECT_FALSE(t->pixels.empty());  // nowhere to get them again
    }
    EXPECT_EQ(TinyAssets::draws, 3);
    fs::remove(dir);
}

// Workers make the assets while the main thread fetches them in another order, or asks
// for them at once (a job taken back, or one in a worker's hands waited for).
TEST_F(AssetLoaderTest, FetchesAndWorkersMeetOnEveryAsset) {
    eng::JobPool workers(3);
    for (int round = 0; round < 20; ++round) {
        fs::remove_all(dir);
        std::vector<TinyAssets> sets(4);
        std::vector<std::unique_ptr<AssetLoader>> loaders;
        for (TinyAssets& a : sets) {
            AssetLoader::Options o;
            o.cacheFolder = (dir / "asset-cache").string();
            o.pool = &workers;
            auto l = std::make_unique<AssetLoader>(std::move(o));
            l->add(a.sounds);
            l->add(a.plan);
            l->queueTheRest();
            loaders.push_back(std::move(l));
        }
        workers.start();
        for (size_t k = 0; k < sets.size(); k += 2) {
            AssetLoader::Wanted all{{}, {sets[k].clip.get()}};
            for (const TexturePtr& t : sets[k].pictures()) all.pictures.insert(t.get());
            loaders[k]->makeNow(all);
        }
        for (auto it = sets.rbegin(); it != sets.rend(); ++it) expectAll(*it);
        workers.stop();
    }
}

// The game's own recipes drawn by workers give the pictures and sounds drawn here: the
// generators are pure, whatever thread runs them.
TEST_F(AssetLoaderTest, TheGamesAssetsFromWorkersAreTheOnesMadeHere) {
    AssetRecipes recipes, here;
    const GameAssets assets = planGameAssets(recipes);
    eng::JobPool workers(3);
    AssetLoader::Options o;
    o.cacheFolder = (dir / "asset-cache").string();
    o.pool = &workers;
    AssetLoader l(std::move(o));
    l.add(recipes.sounds);
    l.add(recipes.art);
    l.queueTheRest();
    workers.start();

    planGameAssets(here);
    here.art.drawAll();
    const SoundBank bank = makeSoundBank();
    // From the back, so that the main thread meets jobs the workers have not reached.
    ASSERT_EQ(recipes.art.recipes().size(), here.art.recipes().size());
    for (size_t r = recipes.art.recipes().size(); r-- > 0;) {
        const art::ArtRecipe& a = recipes.art.recipes()[r];
        const art::ArtRecipe& b = here.art.recipes()[r];
        for (size_t i = 0; i < a.pictures.size(); ++i) {
            a.pictures[i]->fetchPixels();
            ASSERT_TRUE(a.pictures[i]->pixels == b.pictures[i]->pixels) << a.pictureName(i);
        }
    }
    for (size_t c = 0; c < bank.clips.size(); ++c) {
        assets.sound.clips[c]->fetchSamples();
        EXPECT_EQ(assets.sound.clips[c]->samples, bank.clips[c]->samples) << bank.clips[c]->name;
    }
    workers.stop();
}

}  // namespace
}  // namespace content
