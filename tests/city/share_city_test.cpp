// The postcard of the city: its size follows the city, it shows the buildings where they
// stand (pixel probes), both districts once bought, and it lands in postcards/ with its path
// on screen; when it cannot be made the player is told why.
#include <stb_image.h>

#include <filesystem>

#include "city/city_test_support.h"
#include "city/postcard_frame.h"
#include "city/second_district.h"
#include "platform/headless/headless_backend.h"
#include "platform/notice.h"
#include "run/run_tower.h"

namespace citytest {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // 0xRRGGBB at a pixel.
    uint32_t at(float x, float y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
    }
};

class Postcard : public CityFixture {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(backend.init(1080, 1920, why)) << why;  // draws the pictures
        CityFixture::SetUp();
    }

    // Opens the city view, presses the share button; the postcards in the folder.
    std::vector<fs::path> share() {
        press("openCityView");
        step(30);
        press("shareCity");
        step(2);
        return postcards();
    }
    std::vector<fs::path> postcards() const {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "postcards", ec)) found.push_back(e.path());
        return found;
    }
    static Picture load(const fs::path& file) {
        Picture p;
        int n = 0;
        unsigned char* px = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 4);
        if (px) p.rgba.assign(px, px + size_t(p.width) * size_t(p.height) * 4);
        stbi_image_free(px);
        return p;
    }
    // Where a world point of the city lands on a postcard whose left edge is the first lot's
    // and right edge `rightEnd` (world x), with the street `ground` pixels above its bottom.
    eng::Vec2 onCard(const Picture& p, float x, float y, float rightEnd) {
        const float left = city::lotOffset(0) - city::kLotSpacing / 2;
        const float perUnit = float(p.width) / (rightEnd - left);
        return {(x - left) * perUnit, float(p.height) - city::kPostcardGround - (y - streetTop()) * perUnit};
    }
    float streetTop() { return city::kBuildingBaseY - runTower().floorHeight / 2; }
    // The middle of lot k's building of n floors.
    float middleOf(int floors) { return streetTop() + runTower().floorHeight * float(floors) / 2; }

    eng::HeadlessBackend backend;
};

TEST_F(Postcard, AnEmptyCityMakesALowCardWithTheSkyAndItsPathOnScreen) {
    const std::vector<fs::path> cards = share();
    ASSERT_EQ(cards.size(), 1u);
    const fs::path& card = cards[0];
    EXPECT_EQ(card.extension(), ".png");
    EXPECT_EQ(card.filename().string().rfind("tovik-city-", 0), 0u) << card;
    EXPECT_EQ(eng::Notice::current(), "Your postcard is saved as " + card.string());
    const Picture p = load(card);
    EXPECT_EQ(p.width, city::kPostcardWidth);
    EXPECT_EQ(p.height, city::kPostcardLeastHeight);
    // The city's sky, not the camera's colour: it is darker at the top than over the street.
    const uint32_t high = p.at(540, 300), low = p.at(540, float(p.height) - 160);
    EXPECT_NE(high, low);
    EXPECT_LT((high >> 16) & 255, (low >> 16) & 255) << std::hex << high << " " << low;
    for (const auto& e : fs::directory_iterator(dir / "postcards"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "written whole";

    press("shareCity");
    step(2);
    EXPECT_EQ(postcards().size(), 2u) << "a second card never replaces the first";
}

TEST_F(Postcard, TheBuildingsStandOnTheCardWhereTheyStandInTheCity) {
    press("openCityView");
    step(30);
    press("shareCity");
    step(2);
    const Picture empty = load(postcards().at(0));
    fs::remove_all(dir / "postcards");

    City c{};
    c[1] = makeBuilding(1, 0, 12);
    c[3] = makeBuilding(3, 2, 15);
    bootWith(c);
    const std::vector<fs::path> cards = share();
    ASSERT_EQ(cards.size(), 1u);
    const Picture p = load(cards[0]);
    ASSERT_EQ(p.width, empty.width);
    ASSERT_EQ(p.height, empty.height) << "towers this low keep the low card";
    const float rightEnd = city::lotOffset(4) + city::kLotSpacing / 2 + 1.5f;  // the forest's edge
    for (const auto& [lot, floors] : {std::pair{1, 12}, std::pair{3, 15}}) {
        SCOPED_TRACE(lot);
        const eng::Vec2 at = onCard(p, city::lotOffset(lot), middleOf(floors), rightEnd);
        EXPECT_NE(p.at(at.x, at.y), empty.at(at.x, at.y)) << "a building covers the sky there";
    }
    const eng::Vec2 freeLot = onCard(p, city::lotOffset(2), middleOf(12), rightEnd);
    EXPECT_EQ(p.at(freeLot.x, freeLot.y), empty.at(freeLot.x, freeLot.y)) << "lot 2 is empty";
    EXPECT_NE(eng::Notice::current().find("postcards/tovik-city-"), std::string::npos);
}

TEST_F(Postcard, BothDistrictsOnceBoughtAndATallTowerOnATallCard) {
    City c{};
    c[0] = makeBuilding(0, 1, 8);
    c[7] = makeBuilding(7, 2, 600);
    c[9] = makeBuilding(9, 3, 10);
    bootWith(c);
    store().setInt(keys::city1, 1);
    engine->scene().requestReload();
    step(2);
    ASSERT_TRUE(secondDistrict().city1);
    const std::vector<fs::path> cards = share();
    ASSERT_EQ(cards.size(), 1u);
    const Picture p = load(cards[0]);
    EXPECT_EQ(p.width, city::kPostcardWidth);
    EXPECT_EQ(p.height, city::kPostcardMostHeight) << "a 600-floor tower makes the tallest card";
    // The tower stands whole under the top band and lot 9's building is on the card: where
    // they stand the card is not the colour of lot 8's free column at the same height. The
    // view starts at the city's left end, and its scale puts the tower (and a little sky)
    // between the ground band and the top band.
    const float bottom = float(p.height) - city::kPostcardGround;
    const float perUnit = (bottom - city::kPostcardTopBand) / (runTower().floorHeight * 600 + 1.5f);
    const float left = city::lotOffset(0) - city::kLotSpacing / 2;
    auto onTallCard = [&](int lot, float floors) {
        return eng::Vec2{(city::lotOffset(lot) - left) * perUnit,
                         bottom - runTower().floorHeight * floors * perUnit};
    };
    for (const auto& [lot, floors] :
         {std::pair{7, 595.f}, std::pair{7, 300.f}, std::pair{9, 5.f}, std::pair{0, 4.f}}) {
        SCOPED_TRACE(std::to_string(lot) + " at floor " + std::to_string(floors));
        const eng::Vec2 at = onTallCard(lot, floors), free = onTallCard(8, floors);
        EXPECT_NE(p.at(at.x, at.y), p.at(free.x, free.y)) << "sky at " << at.x << ", " << at.y;
    }
}

TEST_F(Postcard, WhenNoCardCanBeMadeThePlayerIsToldWhy) {
    // A file where the postcards' folder should be.
    std::ofstream(dir / "postcards") << "in the way";
    press("openCityView");
    step(30);
    press("shareCity");
    step(2);
    EXPECT_EQ(eng::Notice::current(),
              "Your postcard could not be made: " + (dir / "postcards").string() + " is not a folder");
    fs::remove(dir / "postcards");

    // Without a backend that draws pictures.
    eng::setPictureDrawer({});
    press("shareCity");
    step(400);
    EXPECT_TRUE(postcards().empty());
    const std::vector<std::string>& told = eng::Notice::shown();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "Your postcard could not be made: this version of the game draws no pictures");
}

TEST(PostcardView, TheCardFollowsTheCity) {
    const float street = -4.5f;
    // One district, nothing built: the low card, the district from side to side.
    eng::PictureView low = city::postcardView({5.5f, street, 52.f, street}, street);
    EXPECT_EQ(low.width, 1080);
    EXPECT_EQ(low.height, city::kPostcardLeastHeight);
    EXPECT_NEAR(low.orthographicSize * 2 * 1080.f / float(low.height), 52.f - 5.5f, 1e-3f);
    EXPECT_NEAR(low.centre.x, (5.5f + 52.f) / 2, 1e-4f);
    const float perUnit = 1080.f / (52.f - 5.5f);
    EXPECT_NEAR(low.centre.y - low.orthographicSize, street - city::kPostcardGround / perUnit, 1e-3f)
        << "the ground band under the street";
    // A middling tower: the card grows to keep the band over it.
    eng::PictureView mid = city::postcardView({5.5f, street, 52.f, street + 40}, street);
    EXPECT_EQ(mid.height, int(std::round((40 + city::kPostcardMargin) * perUnit + city::kPostcardTopBand +
                                         city::kPostcardGround)));
    EXPECT_NEAR(mid.orthographicSize * 2 * 1080.f / float(mid.height), 52.f - 5.5f, 1e-3f);
    // A very tall one: the tallest card, and a wider view that starts where the city does.
    eng::PictureView tall = city::postcardView({5.5f, street, 52.f, street + 400}, street);
    EXPECT_EQ(tall.height, city::kPostcardMostHeight);
    const float wide = tall.orthographicSize * 2 * 1080.f / float(tall.height);
    EXPECT_GT(wide, 52.f - 5.5f);
    EXPECT_NEAR(tall.centre.x - wide / 2, 5.5f, 1e-3f);
    EXPECT_GT(tall.centre.y + tall.orthographicSize, street + 400) << "the tower's top is on the card";
}

}  // namespace
}  // namespace citytest
