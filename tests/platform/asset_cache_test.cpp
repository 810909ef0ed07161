/*
 * Tests a folder that keeps made pixels and samples between runs. An entry reads back only if its
 * name, key, element type and count fit and its bytes are undamaged; otherwise it counts as
 * missing and the caller's array stays as it was. The tests change files behind the cache's back,
 * put obstacles where its folder should be, and catch log lines to check that a lasting failure is
 * told once.
 */
#include "platform/asset_cache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/log.h"
#include "platform/texture.h"
#include "support/small_disk.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class AssetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The process id and the test's name keep runs side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("tovik-cache-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folder is not
        // made again here, so the cache has to make it.
        fs::remove_all(dir);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    std::vector<char> bytes(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void put(const std::string& name, const std::vector<char>& b) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc)
            .write(b.data(), std::streamsize(b.size()));
    }

    fs::path dir;
    const Pixels pixels = [] {
        Pixels p(64 * 48);
        // The multiplier is odd, so all 3072 pixels differ and a shifted or swapped one would
        // show.
        for (size_t i = 0; i < p.size(); ++i) p[i] = uint32_t(i * 2654435761u);
        return p;
    }();
    // The count has to match the size of pixels above, as the tests pass both to the same read.
    const uint64_t key = AssetCache::key("run.sky.0", 64 * 48, sizeof(uint32_t));
};

TEST_F(AssetCacheTest, WhatIsWrittenReadsBackWhole) {
    AssetCache cache(dir.string());
    Pixels out;
    EXPECT_FALSE(cache.read("run.sky.0", key, pixels.size(), out));  // not made yet
    ASSERT_TRUE(cache.write("run.sky.0", key, pixels));
    ASSERT_TRUE(cache.read("run.sky.0", key, pixels.size(), out));
    EXPECT_EQ(out, pixels);
    // Samples too, of a length not known beforehand.
    const Samples samples = {0, 1, -1, 32767, -32767, 123};
    // A count of 0 stands for a length not known: the key is made with it, and the read below then
    // takes the length from the file.
    const uint64_t clipKey = AssetCache::key("sound.click", 0, sizeof(int16_t));
    ASSERT_TRUE(cache.write("sound.click", clipKey, samples));
    Samples back;
    ASSERT_TRUE(cache.read("sound.click", clipKey, 0, back));
    EXPECT_EQ(back, samples);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);
}

TEST_F(AssetCacheTest, DamagedOrStaleEntriesReadAsMissing) {
    AssetCache cache(dir.string());
    ASSERT_TRUE(cache.write("run.sky.0", key, pixels));
    // The undamaged file; each case gets its own copy, so damage does not add up from case to
    // case.
    const std::vector<char> good = bytes("run.sky.0");
    struct Case {
        const char* what;
        std::function<std::vector<char>(std::vector<char>)> damage;
    };
    const Case cases[] = {
        {"truncated in the data",
         [](std::vector<char> b) {
             b.resize(b.size() - 7);
             return b;
         }},
        {"truncated in the header",
         [](std::vector<char> b) {
             b.resize(20);
             return b;
         }},
        {"empty", [](std::vector<char>) { return std::vector<char>{}; }},
        {"longer",
         [](std::vector<char> b) {
             b.push_back(0);
             return b;
         }},
        {"a flipped byte in the data",
         [](std::vector<char> b) {
             // The pixels take 3072 * 4 = 12288 bytes, so the middle of the file falls among them
             // as long as the header is smaller than that.
             b[b.size() / 2] ^= 0x10;
             return b;
         }},
        {"a flipped byte in the last pixel",
         [](std::vector<char> b) {
             b.back() ^= 1;
             return b;
         }},
        {"a flipped byte in the magic",
         [](std::vector<char> b) {
             b[2] ^= 1;
             return b;
         }},
        {"a flipped byte in the count",
         [](std::vector<char> b) {
             // offsetof finds the field, so the case still hits it if the header's layout changes.
             b[offsetof(AssetCache::Header, count)] ^= 1;
             return b;
         }},
        {"a flipped byte in the checksum",
         [](std::vector<char> b) {
             b[offsetof(AssetCache::Header, checksum)] ^= 4;
             return b;
         }},
        {"of another format",
         [](std::vector<char> b) {
             b[offsetof(AssetCache::Header, format)] ^= 2;
             return b;
         }},
    };
    for (const Case& c : cases) {
        put("run.sky.0", c.damage(good));
        // A value the entry does not hold, so a failed read that clears or half fills the array is
        // noticed.
        Pixels out = {7};
        EXPECT_FALSE(cache.read("run.sky.0", key, pixels.size(), out)) << c.what;
        EXPECT_EQ(out, Pixels{7}) << c.what << ": untouched";
    }
    // With the good bytes back the same read succeeds, which shows that the damage was what made
    // it fail.
    put("run.sky.0", good);
    Pixels out;
    EXPECT_TRUE(cache.read("run.sky.0", key, pixels.size(), out));
    // Stale: written by another build or for other parameters (another size), or asked
    // for as other elements.
    EXPECT_FALSE(cache.read("run.sky.0", key ^ 1, pixels.size(), out));
    // The key is right here, but 3073 elements are asked for and the file holds 3072.
    EXPECT_FALSE(cache.read("run.sky.0", key, pixels.size() + 1, out));
    Samples samples;
    // The count of 0 accepts any length and the key is right, so only the element type is left to
    // refuse this read.
    EXPECT_FALSE(cache.read("run.sky.0", key, 0, samples));
    // Another entry's key for the same file name.
    ASSERT_TRUE(cache.write("run.sky.0", AssetCache::key("run.sky.0", 10, 4), Pixels(10, 1)));
    // The file is whole again but belongs to another key and holds ten pixels.
    EXPECT_FALSE(cache.read("run.sky.0", key, pixels.size(), out));
}

TEST_F(AssetCacheTest, KeysDependOnTheBuildAndTheParameters) {
    EXPECT_NE(AssetCache::programVersion(), 0u);  // this program's build id
    // Equal arguments give equal keys; each line after this changes just one of name, count and
    // element size.
    EXPECT_EQ(AssetCache::key("a", 4, 4), AssetCache::key("a", 4, 4));
    EXPECT_NE(AssetCache::key("a", 4, 4), AssetCache::key("b", 4, 4));
    EXPECT_NE(AssetCache::key("a", 4, 4), AssetCache::key("a", 5, 4));
    EXPECT_NE(AssetCache::key("a", 4, 4), AssetCache::key("a", 4, 2));
    // The checksum sees every byte, wherever it is.
    std::vector<unsigned char> b(100, 0);
    const uint64_t base = AssetCache::checksum(b.data(), b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = 1;
        EXPECT_NE(AssetCache::checksum(b.data(), b.size()), base) << i;
        // Put back, so that each sum differs from the base by a single byte.
        b[i] = 0;
    }
    // All bytes are zero here, so only the length can make the difference.
    EXPECT_NE(AssetCache::checksum(b.data(), 99), base);
}

TEST_F(AssetCacheTest, AnUnwritableFolderIsSaidOnceAndKeepsNothing) {
    // A file where the folder should be: no entry can be made in it (even as root).
    std::ofstream(dir.string()) << "not a folder";
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    AssetCache cache((dir / "asset-cache").string());
    EXPECT_FALSE(cache.write("run.sky.0", key, pixels));
    EXPECT_FALSE(cache.write("run.sky.1", key, pixels));
    Pixels out;
    EXPECT_FALSE(cache.read("run.sky.0", key, pixels.size(), out));
    // The sink refers to the local lines, so it is taken down before any check that can leave the
    // test early.
    setLogSink(nullptr);
    // Two writes failed, but only the first is told.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("asset cache"), std::string::npos) << lines[0];
    fs::remove(dir);
    // And without a folder at all nothing is kept.
    EXPECT_FALSE(AssetCache().write("run.sky.0", key, pixels));
}

// On a nearly full disk the cache keeps out of the way of the saves: it writes nothing.
TEST_F(AssetCacheTest, ADiskWithLittleRoomLeftIsLeftToTheSaves) {
    // An entry of some 12 KB would fit into 4 MiB many times over, so the refusal comes from the
    // room that has to stay free and not from a write that failed.
    testsupport::SmallDisk disk(dir, 4 << 20);
    // Where such a disk cannot be set up the test is skipped with the reason, not failed.
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    AssetCache cache((dir / "asset-cache").string());
    EXPECT_FALSE(cache.write("run.sky.0", key, pixels));
    EXPECT_FALSE(cache.write("run.sky.1", key, pixels));
    setLogSink(nullptr);
    EXPECT_FALSE(fs::exists(dir / "asset-cache" / "run.sky.0"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("left to the saves"), std::string::npos) << lines[0];
}

TEST_F(AssetCacheTest, LeftoversOfAKilledWriterAreRemoved) {
    AssetCache cache(dir.string());
    ASSERT_TRUE(cache.write("run.sky.0", key, pixels));
    // Gives the id of a process that has surely ended: a child that exits at once and is waited
    // for. Until the wait its id would still be in use.
    const pid_t gone = ::fork();
    // _exit, so the child runs none of the test program's exit handlers and does not flush its
    // copied buffers.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const std::vector<char> half = {'T', 'O', 'V'};
    // A temporary name is the entry's name, .tmp, the writer's process id, a dash and a number.
    // The id decides whether the file may go.
    const std::string dead = "run.sky.1.tmp" + std::to_string(gone) + "-3";
    const std::string mine = "run.sky.2.tmp" + std::to_string(::getpid()) + "-9";  // a write of this process
    put(dead, half);
    put(mine, half);
    // Has .tmp in its name but no process id after it, so it is not taken for a leftover.
    put("notes.tmp-x", half);
    cache.removeLeftovers();
    EXPECT_FALSE(fs::exists(file(dead)));
    EXPECT_TRUE(fs::exists(file(mine)));
    EXPECT_TRUE(fs::exists(file("notes.tmp-x")));
    Pixels out;
    EXPECT_TRUE(cache.read("run.sky.0", key, pixels.size(), out));
}

}  // namespace
}  // namespace eng
