#include "content/art/run_art.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/art/painter.h"
#include "content/art/palette.h"

namespace art {
namespace {

// Generated once for the whole suite: it is the most expensive picture set of the game.
class RunArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { art_ = new RunArt(makeRunArt()); }
    static void TearDownTestSuite() {
        delete art_;
        art_ = nullptr;
    }
    static const RunArt& art() { return *art_; }
    static RunArt* art_;
};
RunArt* RunArtTest::art_ = nullptr;

int alpha(const eng::Texture& t, int x, int y) { return int(t.at(x, y) >> 24); }

size_t inked(const eng::Texture& t) {
    size_t n = 0;
    for (uint32_t p : t.pixels) n += (p >> 24) != 0;
    return n;
}

void expectSize(const eng::TexturePtr& t, int w, int h, const std::string& what) {
    ASSERT_TRUE(t) << what;
    EXPECT_EQ(t->width, w) << what;
    EXPECT_EQ(t->height, h) << what;
    EXPECT_EQ(t->pixels.size(), size_t(w) * size_t(h)) << what;
    EXPECT_GT(inked(*t), 0u) << what << " is empty";
}

bool fullyOpaque(const eng::Texture& t) {
    for (uint32_t p : t.pixels)
        if ((p >> 24) != 255) return false;
    return true;
}

// Lowest row with an opaque pixel.
int lowestInkedRow(const eng::Texture& t) {
    for (int y = t.height - 1; y >= 0; --y)
        for (int x = 0; x < t.width; ++x)
            if (alpha(t, x, y) > 128) return y;
    return -1;
}

TEST_F(RunArtTest, BeamRowsShareOneSizeAndAreSolid) {
    for (int i = 0; i < RunArt::kBlockTextures; ++i) {
        const auto& b = art().blocks[size_t(i)];
        expectSize(b, RunArt::kBlockWidth, RunArt::kBlockHeight, "block " + std::to_string(i));
        EXPECT_TRUE(fullyOpaque(*b)) << "block " << i;
    }
    EXPECT_EQ(RunArt::kBlockWidth % RunArt::kBlockPeriod, 0);
    EXPECT_NE(art().blocks[0]->pixels, art().blocks[1]->pixels);
    EXPECT_NE(art().blocks[1]->pixels, art().blocks[2]->pixels);
}

TEST_F(RunArtTest, EverySkinHasAFullWalkCycleOnTheSharedRig) {
    std::set<int> feet;
    for (const auto& [s, sk] : art().skins) {
        std::vector<eng::TexturePtr> frames(sk.walk.begin(), sk.walk.end());
        frames.push_back(sk.idle);
        for (size_t f = 0; f < frames.size(); ++f) {
            const std::string what = "skin " + s + " frame " + std::to_string(f);
            expectSize(frames[f], RunArt::kFrameWidth, RunArt::kFrameHeight, what);
            const eng::Texture& t = *frames[f];
            // The anchors the items rely on are covered by the body in every frame.
            EXPECT_EQ(alpha(t, RunArt::kHand.x, RunArt::kHand.y), 255) << what << " hand";
            EXPECT_EQ(alpha(t, RunArt::kHeadCentre.x, RunArt::kHeadCentre.y), 255) << what << " head";
            EXPECT_EQ(alpha(t, RunArt::kEyes.x, RunArt::kEyes.y), 255) << what << " eyes";
            EXPECT_EQ(alpha(t, RunArt::kHeadTop.x, RunArt::kHeadTop.y + 2), 255) << what << " skull";
            // Facing left, centred: the hand is ahead of the middle, nothing touches the sides.
            EXPECT_LT(RunArt::kHand.x, RunArt::kFrameWidth / 2);
            for (int y = 0; y < t.height; ++y) {
                EXPECT_EQ(alpha(t, 0, y), 0) << what;
                EXPECT_EQ(alpha(t, t.width - 1, y), 0) << what;
            }
        }
        // Consecutive walk frames differ (the legs move).
        for (int f = 0; f < RunArt::kWalkFrames; ++f)
            EXPECT_NE(sk.walk[size_t(f)]->pixels, sk.walk[size_t((f + 1) % RunArt::kWalkFrames)]->pixels)
                << "skin " << s;
        // The soles of the standing frame are where footY says.
        EXPECT_NEAR(lowestInkedRow(*sk.idle), RunArt::kFrameHeight - 1 - sk.footY, 2) << "skin " << s;
        EXPECT_GT(sk.footY, 0);
        EXPECT_LT(sk.footY, 30);
        EXPECT_FALSE(sk.preview.empty()) << "skin " << s;
        for (const auto& p : sk.preview) expectSize(p, RunArt::kFrameWidth, RunArt::kFrameHeight, "preview");
        feet.insert(sk.footY);
    }
    EXPECT_GE(feet.size(), 4u);  // the footwear differs between skins
    EXPECT_FLOAT_EQ(RunArt::soleDrop(8), 0.80f);
}

TEST_F(RunArtTest, ItemsOverlayTheHeroFrameAndHaveShopIcons) {
    for (const auto& [id, it] : art().items) {
        const std::string what = "item " + id;
        EXPECT_GE(it.type, 0) << what;
        EXPECT_LT(it.type, RunArt::kItemTypes) << what;
        expectSize(it.sprite, RunArt::kFrameWidth, RunArt::kFrameHeight, what);
        expectSize(it.icon, RunArt::kIconSize, RunArt::kIconSize, what + " icon");
        // An overlay, not a full picture: most of the frame stays transparent.
        EXPECT_LT(inked(*it.sprite), it.sprite->pixels.size() / 3) << what;
        // The icon fills a good part of its square without touching the border.
        EXPECT_GT(inked(*it.icon), it.icon->pixels.size() / 12) << what;
        for (int k = 0; k < RunArt::kIconSize; ++k) {
            EXPECT_EQ(alpha(*it.icon, k, 0), 0) << what;
            EXPECT_EQ(alpha(*it.icon, 0, k), 0) << what;
        }
    }
    // Each type sits where its anchor says: drills by the hand, hats on the head.
    for (const auto& [id, it] : art().items) {
        if (it.type == 0) {
            EXPECT_GT(alpha(*it.sprite, RunArt::kHand.x - 16, RunArt::kHand.y), 0) << id;
        } else if (it.type == 1) {
            EXPECT_GT(alpha(*it.sprite, RunArt::kHeadTop.x, RunArt::kHeadTop.y + 4), 0) << id;
        }
    }
}

// The hero, his items, the girders and the site are outlined in the palette's one ink.
TEST_F(RunArtTest, OutlinesUseThePalettesInk) {
    const uint32_t ink = pack(palette::kInk);
    auto hasInk = [ink](const eng::TexturePtr& t) {
        for (uint32_t p : t->pixels)
            if (p == ink) return true;
        return false;
    };
    std::vector<std::pair<std::string, eng::TexturePtr>> outlined = {{"ground", art().ground},
                                                                     {"foundation", art().groundBase},
                                                                     {"logo", art().logo},
                                                                     {"height meter", art().heightMeter},
                                                                     {"metre marks", art().heightMarks[0]}};
    for (int i = 0; i < RunArt::kBlockTextures; ++i)
        outlined.push_back({"block " + std::to_string(i), art().blocks[size_t(i)]});
    for (const auto& [id, sk] : art().skins) outlined.push_back({"skin " + id, sk.idle});
    for (const auto& [id, it] : art().items) outlined.push_back({"item " + id, it.sprite});
    for (int i = 0; i < 2; ++i) {
        outlined.push_back({"plane " + std::to_string(i), art().planes[size_t(i)]});
        outlined.push_back({"zeppelin " + std::to_string(i), art().zeppelins[size_t(i)]});
    }
    for (const auto& [name, tex] : outlined) EXPECT_TRUE(hasInk(tex)) << name;
}

TEST_F(RunArtTest, SceneryHasItsDocumentedSizes) {
    for (int i = 0; i < 2; ++i) {
        expectSize(art().planes[size_t(i)], 360, 140, "plane");
        expectSize(art().zeppelins[size_t(i)], 520, 180, "zeppelin");
        expectSize(art().farCity[size_t(i)], 1024, 300, "far city");
        expectSize(art().heightMarks[size_t(i)], 96, 1024, "height marks");
        // The silhouettes stand on an opaque bottom row.
        for (int x = 0; x < 1024; x += 7) EXPECT_EQ(alpha(*art().farCity[size_t(i)], x, 299), 255);
    }
    EXPECT_NE(art().planes[0]->pixels, art().planes[1]->pixels);
    EXPECT_NE(art().zeppelins[0]->pixels, art().zeppelins[1]->pixels);
    for (const auto& [id, sky] : art().skies) {
        expectSize(sky, 8, 512, "sky " + id);
        EXPECT_TRUE(fullyOpaque(*sky)) << id;
    }
    for (int i = 0; i < 3; ++i) expectSize(art().clouds[size_t(i)], 300, 140, "cloud");
    expectSize(art().ground, 1024, 256, "ground");
    for (int y = RunArt::kGroundGrassY + 10; y < 256; ++y) EXPECT_EQ(alpha(*art().ground, 512, y), 255);
    expectSize(art().groundBase, 640, 200, "ground base");
    EXPECT_TRUE(fullyOpaque(*art().groundBase));
    expectSize(art().logo, 900, 420, "logo");
    expectSize(art().heightMeter, 96, 1024, "height meter");
    // The marks repeat every 1024 rows: a long tick sits at the top and continues at the bottom.
    for (const auto& m : art().heightMarks) {
        EXPECT_GT(alpha(*m, 30, 0), 0);
        EXPECT_GT(alpha(*m, 30, 1023), 0);
    }
}

}  // namespace
}  // namespace art
