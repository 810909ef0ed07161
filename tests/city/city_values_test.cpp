/*
 * Runs the scene file's reader over the shipped JSON, first as it is and then with one city field
 * spoiled at a time. The untouched file must read without errors, while each spoiled copy must be
 * refused with an error that names the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/art/city_art.h"
#include "content/scene_values.h"
#include "support/scene_json.h"

namespace citytest {
namespace {

TEST(CityValues, TheSceneFileReads) {
    nlohmann::json j = shippedSceneJson();
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    ASSERT_TRUE(content::readSceneValues(in, v)) << (in.errors().empty() ? "" : in.errors()[0]);
    EXPECT_EQ(v.city.blockScales.size(), size_t(art::CityArt::kStyles));
    EXPECT_GT(v.city.startFallingVector.y, 0);
}

TEST(CityValues, BadValuesStopStartUpNamingTheField) {
    // The cases cover missing fields, wrong types, lists of the wrong length and numbers out of
    // range. One bad entry among good ones is enough, as with the 0 in blockScales.
    struct Case {
        const char* field;
        nlohmann::json value;  // null: the field is removed
    } cases[] = {
        {"removeCost", nullptr},
        {"removeCost", -1},
        {"blockScales", {0.975, 0.975}},
        {"blockScales", {0.975, 0, 0.975, 0.975}},
        {"roofHeights", {0.3}},
        {"startFallingVector", {0, 0, 0}},
        {"startFallingVector", {0.01, 0.03, 0}},
        {"fallMultiplyer", 0.99},
        {"labelScale", 0},
        {"rightMarkerX", 90},
        {"forestScale", -1},
        {"availableHolder", "green"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so an earlier bad value cannot be what causes the
        // refusal.
        nlohmann::json j = shippedSceneJson();
        if (c.value.is_null())
            j["city"].erase(c.field);
        else
            j["city"][c.field] = c.value;
        content::JsonReader in(j, "scene.json");
        content::SceneValues v;
        EXPECT_FALSE(content::readSceneValues(in, v)) << c.field;
        bool named = false;
        // One matching error is enough, wherever it stands in the list.
        for (const auto& e : in.errors())
            named |= e.find(std::string("city.") + c.field) != std::string::npos;
        EXPECT_TRUE(named) << c.field << ": " << (in.errors().empty() ? "no error" : in.errors()[0]);
    }
}

}  // namespace
}  // namespace citytest
