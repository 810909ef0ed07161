/*
 * Draws the city and interface picture sets once, then holds them to the sizes, solid areas and
 * ink colour these tests expect. Two listing helpers flatten the sets into named entries with
 * their expected sizes, and the size and outline tests walk those lists. The tests on facades,
 * roofs and ground strips read the textures directly and check rows of pixels for full opacity.
 * The tests share the static sets and only read them, so they may run in any order. The last test
 * draws the city a second time to compare pixels.
 */
#include "content/art/city_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/painter.h"
#include "content/art/palette.h"
#include "content/art/ui_art.h"

namespace art {
namespace {

using eng::Texture;
using eng::TexturePtr;

struct Named {
    // Shown in failure messages, but also read by the outline test, which picks its pictures by
    // these names. Renaming an entry can change what that test covers.
    std::string name;
    TexturePtr tex;
    int width, height;  // 0 = any size
};

// The art is drawn once for the whole suite.
class ArtContract : public ::testing::Test {
protected:
    // gtest calls this before the suite's first fixture object exists, so the sets sit behind
    // static pointers rather than in members.
    static void SetUpTestSuite() {
        city_ = new CityArt(makeCityArt());
        ui_ = new UiArt(makeUiArt());
    }
    // Clearing the pointers leaves none dangling between this call and another set-up, as happens
    // when gtest repeats the suite in one process.
    static void TearDownTestSuite() {
        delete city_;
        delete ui_;
        city_ = nullptr;
        ui_ = nullptr;
    }

    static std::vector<Named> cityTextures() {
        const CityArt& c = *city_;
        std::vector<Named> out;
        for (int s = 0; s < CityArt::kStyles; ++s) {
            const std::string n = std::to_string(s);
            out.push_back(
                {"facade " + n, c.facades[size_t(s)], CityArt::kFacadeWidth, CityArt::kFacadeHeight});
            out.push_back({"roof " + n, c.roofs[size_t(s)], CityArt::kFacadeWidth, CityArt::kRoofHeight});
            // Variant 0 is the same texture as the plain roof above, so it appears in the list
            // under both names, for example "roof 2" and "roof 2/0".
            for (int v = 0; v < CityArt::kRoofVariants; ++v)
                out.push_back({"roof " + n + "/" + std::to_string(v), c.roofVariants[size_t(s)][size_t(v)],
                               CityArt::kFacadeWidth, CityArt::kRoofHeight});
        }
        out.push_back({"street", c.street, 1024, 256});
        out.push_back({"earth", c.earth, 1024, 256});
        out.push_back({"lot placeholder", c.lotPlaceholder, 700, 160});
        out.push_back({"forest", c.forest, 1024, 900});
        out.push_back({"city limit", c.cityLimit, 200, 400});
        out.push_back({"sky", c.sky, 8, 512});
        // The count comes from the container, so an added cloud is listed and checked without a
        // change here.
        for (size_t k = 0; k < c.clouds.size(); ++k)
            out.push_back({"cloud " + std::to_string(k), c.clouds[k], 300, 140});
        out.push_back({"label plate", c.labelPlate, 220, 80});
        return out;
    }

    static std::vector<Named> uiTextures() {
        const UiArt& u = *ui_;
        std::vector<Named> out = {
            {"panel", u.panel, 256, 256},
            {"overlay panel", u.overlayPanel, 256, 256},
            {"header ribbon", u.headerRibbon, 512, 140},
            {"switch on", u.onSprite, 220, 110},
            {"switch off", u.offSprite, 220, 110},
            {"light rays", u.lightRays, 600, 600},
            {"tab", u.tab, 220, 120},
            {"shop card", u.shopCard, 300, 380},
            {"perfect burst", u.perfectBurst, 500, 180},
            {"highscore ribbon", u.highscoreRibbon, 700, 160},
        };
        // Each colour yields four entries: the wide and the round button, both at rest and
        // pressed. A pressed picture must keep the size of its resting one.
        for (int c = 0; c < UiArt::kButtonColors; ++c) {
            const std::string n = std::to_string(c);
            out.push_back({"button " + n, u.buttons[size_t(c)], 256, 160});
            out.push_back({"button pressed " + n, u.buttonsPressed[size_t(c)], 256, 160});
            out.push_back({"round button " + n, u.roundButtons[size_t(c)], 200, 200});
            out.push_back({"round button pressed " + n, u.roundButtonsPressed[size_t(c)], 200, 200});
        }
        const UiArt::Icons& i = u.icons;
        // The icons in this table share one size, so the pairs hold just a name and a texture, and
        // the loop below adds 160 by 160.
        const std::vector<std::pair<const char*, TexturePtr>> icons = {
            {"coin", i.coin},          {"diamond", i.diamond},    {"shop", i.shop},
            {"city", i.city},          {"chest", i.chest},        {"sound on", i.soundOn},
            {"sound off", i.soundOff}, {"music on", i.musicOn},   {"music off", i.musicOff},
            {"click on", i.clickOn},   {"click off", i.clickOff}, {"settings", i.settings},
            {"close", i.close},        {"left", i.arrowLeft},     {"right", i.arrowRight},
            {"up", i.arrowUp},         {"down", i.arrowDown},     {"play", i.play},
            {"replay", i.replay},      {"video ad", i.videoAd},   {"lock", i.lock},
            {"check", i.check},        {"star", i.star},          {"trophy", i.trophy},
            {"skull", i.skull},        {"ruler", i.ruler},        {"sell", i.sell},
            {"build", i.build},
        };
        for (const auto& [n, t] : icons) out.push_back({std::string("icon ") + n, t, 160, 160});
        for (size_t f = 0; f < i.coinSpin.size(); ++f)
            out.push_back({"coin frame " + std::to_string(f), i.coinSpin[f], 160, 160});
        for (size_t c = 0; c < u.chests.size(); ++c) {
            const std::string n = std::to_string(c);
            out.push_back({"chest closed " + n, u.chests[c].closed, 320, 280});
            out.push_back({"chest open1 " + n, u.chests[c].open1, 320, 280});
            out.push_back({"chest open2 " + n, u.chests[c].open2, 320, 280});
        }
        return out;
    }

    // Alpha is the top byte of a packed pixel. One pixel with any alpha at all is enough, however
    // faint.
    static bool anyInk(const Texture& t) {
        for (uint32_t p : t.pixels)
            if ((p >> 24) != 0) return true;
        return false;
    }
    // Covers rows y0 up to but not including y1, counted from the top of the picture. An empty
    // range gives true, so callers must pass y0 below y1 for the check to mean anything.
    static bool rowsOpaque(const Texture& t, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < t.width; ++x)
                if ((t.at(x, y) >> 24) != 255) return false;
        return true;
    }

    static CityArt* city_;
    static UiArt* ui_;
};

CityArt* ArtContract::city_ = nullptr;
UiArt* ArtContract::ui_ = nullptr;

TEST_F(ArtContract, EveryTextureHasItsSizeAndIsNotEmpty) {
    std::vector<Named> all = cityTextures();
    const std::vector<Named> ui = uiTextures();
    all.insert(all.end(), ui.begin(), ui.end());
    for (const Named& n : all) {
        // A missing texture has to end the test here, because the lines below dereference it.
        ASSERT_NE(n.tex, nullptr) << n.name;
        EXPECT_EQ(n.tex->width, n.width) << n.name;
        EXPECT_EQ(n.tex->height, n.height) << n.name;
        EXPECT_EQ(n.tex->pixels.size(), size_t(n.tex->width) * size_t(n.tex->height)) << n.name;
        EXPECT_TRUE(anyInk(*n.tex)) << n.name << " is empty";
    }
}

TEST_F(ArtContract, FacadesWrapAfterTheirUnsampledTopAndAreSolidWhereSampled) {
    // Cross-multiplied so that the ratio 7.2 is checked in whole numbers without rounding. A width
    // of 720, for instance, would need a slice of exactly 100.
    ASSERT_EQ(CityArt::kFloorSlice * 72, CityArt::kFacadeWidth * 10);  // a slice is the width / 7.2
    for (int s = 0; s < CityArt::kStyles; ++s) {
        EXPECT_EQ(city_->textureEnds[size_t(s)], 40.f) << "style " << s;
        const Texture& f = *city_->facades[size_t(s)];
        // The ground floor is the bottom slice, and every slice the game cuts is solid wall
        // across the whole width (pieces are cropped anywhere).
        EXPECT_TRUE(rowsOpaque(f, f.height - CityArt::kFloorSlice, f.height))
            << "ground floor of style " << s;
        // The wrap length leaves out the unsampled top and one slice. In the check below the terms
        // cancel: height - wrap - slice is kTextureEnds, so each row from there to the bottom must
        // be opaque, while the rows above it may hold anything.
        const int wrap = f.height - CityArt::kTextureEnds - CityArt::kFloorSlice;
        EXPECT_TRUE(rowsOpaque(f, f.height - wrap - CityArt::kFloorSlice, f.height))
            << "floors of style " << s;
    }
}

TEST_F(ArtContract, RoofsSitOnTheTopFloorAcrossTheWholeWidth) {
    for (int s = 0; s < CityArt::kStyles; ++s) {
        // This compares pointers, so the plain roof must be the very same texture as variant 0,
        // not a second drawing with equal pixels. Below, only the last row has to be opaque, as
        // that is where the roof meets the wall; the rest may have any outline.
        EXPECT_EQ(city_->roofs[size_t(s)], city_->roofVariants[size_t(s)][0]) << "style " << s;
        for (const TexturePtr& r : city_->roofVariants[size_t(s)])
            EXPECT_TRUE(rowsOpaque(*r, r->height - 1, r->height)) << "style " << s;
    }
}

TEST_F(ArtContract, GroundStripsAreSolid) {
    EXPECT_TRUE(rowsOpaque(*city_->street, 0, city_->street->height));
    EXPECT_TRUE(rowsOpaque(*city_->earth, 0, city_->earth->height));
    EXPECT_TRUE(rowsOpaque(*city_->sky, 0, city_->sky->height));
    // The forest hides the lots behind it: solid along its bottom.
    const Texture& forest = *city_->forest;
    // With a height of 900 this covers rows 450 to 899. The treetops above may leave gaps.
    EXPECT_TRUE(rowsOpaque(forest, forest.height / 2, forest.height));
}

// Outlines are drawn in the palette's one ink: every outlined picture has pixels of exactly
// that colour (the inside of its strokes).
TEST_F(ArtContract, OutlinesUseThePalettesInk) {
    // The comparison is on the whole packed value, alpha included, so a softened edge pixel that
    // blends ink with another colour does not count.
    const uint32_t ink = pack(palette::kInk);
    auto hasInk = [ink](const Texture& t) {
        for (uint32_t p : t.pixels)
            if (p == ink) return true;
        return false;
    };
    std::vector<Named> outlined;
    // rfind with position 0 is a "starts with" test, so "roof 2/1" is taken along with "roof 2".
    // The earth, the sky, the clouds and the lot placeholder are left out.
    for (const Named& n : cityTextures())
        if (n.name.rfind("facade", 0) == 0 || n.name.rfind("roof", 0) == 0 || n.name == "street" ||
            n.name == "forest" || n.name == "city limit" || n.name == "label plate")
            outlined.push_back(n);
    for (const Named& n : uiTextures())
        if (n.name != "overlay panel" && n.name != "light rays") outlined.push_back(n);
    for (const Named& n : outlined) EXPECT_TRUE(hasInk(*n.tex)) << n.name;
}

TEST_F(ArtContract, DrawingIsDeterministic) {
    // A full second drawing in the same process: state left over from the first one, or an
    // unseeded random source, would show up as differing pixels.
    const CityArt again = makeCityArt();
    for (int s = 0; s < CityArt::kStyles; ++s)
        EXPECT_EQ(again.facades[size_t(s)]->pixels, city_->facades[size_t(s)]->pixels) << "style " << s;
    EXPECT_EQ(again.forest->pixels, city_->forest->pixels);
    EXPECT_EQ(again.earth->pixels, city_->earth->pixels);
}

}  // namespace
}  // namespace art
