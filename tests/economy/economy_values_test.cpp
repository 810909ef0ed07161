#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "audio/sound.h"
#include "content/scene_values.h"
#include "support/scene_json.h"

namespace {

TEST(EconomyValues, TheSceneFileReads) {
    nlohmann::json j = shippedSceneJson();
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    ASSERT_TRUE(content::readSceneValues(in, v)) << (in.errors().empty() ? "" : in.errors()[0]);
    const auto& e = v.economy;
    EXPECT_GE(e.skins.size(), 6u);
    ASSERT_EQ(e.itemTypes.size(), 4u);
    for (const auto& t : e.itemTypes) EXPECT_GE(t.items.size(), 4u);
    EXPECT_EQ(e.rewardItems.size(), 7u);
    ASSERT_EQ(e.chests.size(), 2u);
    EXPECT_FALSE(e.chests[0].premium);
    EXPECT_TRUE(e.chests[1].premium);
    // The four drill sounds are all in use.
    std::set<Sound> drills;
    for (const auto& it : e.itemTypes[0].items) drills.insert(it.sound);
    for (Sound s : {Sound::NormalHit, Sound::TrophyHit, Sound::ZombieHit, Sound::FlameHit})
        EXPECT_TRUE(drills.count(s));
}

TEST(EconomyValues, TablesThatWouldBreakTheGameStopStartUp) {
    using J = nlohmann::json;
    struct Case {
        const char* path;   // JSON pointer inside "economy"
        J value;            // null: the field is removed
        const char* field;  // what the message names
    } cases[] = {
        {"/skins/5", nullptr, "economy.skins"},
        {"/skins/1/price", -1, "economy.skins.1.price"},
        {"/skinColors/3", nullptr, "economy.skinColors"},
        {"/previewFrames", J{0.2, 0.1}, "economy.previewFrames.1"},
        {"/items/types/3", nullptr, "economy.items.types"},
        {"/items/types/0/items/0/sound", "Boom", "economy.items.types.0.items.0.sound"},
        {"/items/types/0/items/0/sound", nullptr, "economy.items.types.0.items.0.sound"},
        {"/items/types/1/items/0/quest", 9, "economy.items.types.1.items.0.quest"},
        {"/items/hiddenColor", "dark", "economy.items.hiddenColor"},
        {"/rewardItems/6", nullptr, "economy.rewardItems"},
        {"/rewardItems/0", J{0, 40}, "economy.rewardItems.0"},
        {"/rewardPanels/4", nullptr, "economy.rewardPanels"},
        {"/quests/0/goal", 7, "economy.quests.0.goal"},
        {"/chests/1/premium", false, "economy.chests.1.premium"},
        {"/chests/0/shakeTime", 9.0, "economy.chests.0.animTime"},
        {"/chests/0/usedProbability", -0.5, "economy.chests.0.usedProbability"},
        {"/chests/0/showSpeeds", J{J{0, 300}}, "economy.chests.0.showSpeeds"},
        {"/chests/0/prizes/0/item", 77, "economy.chests.0.prizes.0.item"},
        {"/chests/0/prizes/1/item", 103, "economy.chests.0.prizes.1.item"},
        {"/chests/0/prizes/0/probability", -1, "economy.chests.0.prizes.0.probability"},
        {"/chests/1/prizes",
         J::array({J{{"item", 4}, {"probability", 1}}, J{{"item", 301}, {"probability", 1}},
                   J{{"item", 204}, {"probability", 0}}}),
         "economy.chests.1.prizes"},
        {"/chests/1/shakeSpeed", nullptr, "economy.chests.1.shakeSpeed"},
    };
    for (const Case& c : cases) {
        J j = shippedSceneJson();
        J::json_pointer ptr(std::string("/economy") + c.path);
        if (c.value.is_null()) {
            J& parent = j[ptr.parent_pointer()];
            if (parent.is_array())
                parent.erase(std::stoul(ptr.back()));
            else
                parent.erase(ptr.back());
        } else {
            j[ptr] = c.value;
        }
        content::JsonReader in(j, "scene.json");
        content::SceneValues v;
        EXPECT_FALSE(content::readSceneValues(in, v)) << c.path;
        bool named = false;
        for (const auto& e : in.errors())
            named = named || e.find("field " + std::string(c.field) + ":") != std::string::npos;
        EXPECT_TRUE(named) << c.path << ": " << (in.errors().empty() ? "no error" : in.errors()[0]);
    }
}

}  // namespace
