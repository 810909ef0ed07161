/*
 * Checks how the economy part of the scene file is read and what makes it refused. The shipped
 * JSON goes through a JsonReader into SceneValues, first as it is, then with one field spoiled at
 * a time, then reordered or extended. Each reading has its own reader and values, and each test
 * works on its own copy of the JSON, so one case can't colour the next. A refusal counts when
 * readSceneValues() returns false and an error names the expected field.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    // The message takes the first error if there is one, as indexing an empty list would be
    // undefined.
    ASSERT_TRUE(content::readSceneValues(in, v)) << (in.errors().empty() ? "" : in.errors()[0]);
    const auto& e = v.economy;
    EXPECT_GE(e.skins.size(), 6u);
    // Asserted, not just expected, because itemTypes[0] is read further down; the same holds for
    // the two chests.
    ASSERT_EQ(e.itemTypes.size(), 4u);
    for (const auto& t : e.itemTypes) EXPECT_GE(t.items.size(), 4u);
    EXPECT_EQ(e.rewardItems.size(), 7u);
    ASSERT_EQ(e.chests.size(), 2u);
    EXPECT_FALSE(e.chests[0].premium);
    EXPECT_TRUE(e.chests[1].premium);
    // The four drill sounds are all in use.
    std::set<Sound> drills;
    // A set, so several drills may share a sound. Sounds beyond the four below would pass too.
    for (const auto& it : e.itemTypes[0].items) drills.insert(it.sound);
    for (Sound s : {Sound::NormalHit, Sound::TrophyHit, Sound::ZombieHit, Sound::FlameHit})
        EXPECT_TRUE(drills.count(s));
}

// Each row spoils one field. Rules that span a list are reported against the list and not the
// entry: removing the sixth skin and adding a seventh both name economy.skins. A duplicate number
// or id is reported at the later entry. A premium chest hands out three different prizes, so
// weights of 1, 1 and 0, which leave two drawable, are refused as well.
TEST(EconomyValues, TablesThatWouldBreakTheGameStopStartUp) {
    using J = nlohmann::json;
    // The field reported need not be the one changed: a shakeTime of 9 is reported at animTime,
    // since the shake has to fit into the animation.
    struct Case {
        const char* path;   // JSON pointer inside "economy"
        J value;            // null: the field is removed
        const char* field;  // what the message names
    } cases[] = {
        {"/skins/5", nullptr, "economy.skins"},
        {"/skins/1/price", -1, "economy.skins.1.price"},
        {"/skins/6", J{{"id", "pirate"}, {"number", 6}, {"name", "Pirate"}, {"price", 10}}, "economy.skins"},
        {"/skins/3/number", 1, "economy.skins.3.number"},
        {"/skins/3/number", 100, "economy.skins.3.number"},
        {"/skins/0/number", 6, "economy.skins"},
        {"/skins/3/id", "engineer", "economy.skins.3.id"},
        {"/skins/3/id", nullptr, "economy.skins.3.id"},
        {"/backgrounds", J::array(), "economy.backgrounds"},
        {"/backgrounds/2/number", 0, "economy.backgrounds.2.number"},
        {"/backgrounds/2/number", -1, "economy.backgrounds.2.number"},
        {"/backgrounds/1/id", "", "economy.backgrounds.1.id"},
        {"/skinColors/3", nullptr, "economy.skinColors"},
        {"/previewFrames", J{0.2, 0.1}, "economy.previewFrames.1"},
        {"/items/types/3", nullptr, "economy.items.types"},
        {"/items/types/0/items/0/sound", "Boom", "economy.items.types.0.items.0.sound"},
        {"/items/types/0/items/0/sound", nullptr, "economy.items.types.0.items.0.sound"},
        {"/items/types/1/items/0/quest", 9, "economy.items.types.1.items.0.quest"},
        {"/items/types/1/items/3/id", "hardHat", "economy.items.types.1.items.3.id"},
        {"/items/types/1/items/3/id", "drill", "economy.items.types.1.items.3.id"},
        {"/items/types/1/items/3/id", "top hat", "economy.items.types.1.items.3.id"},
        {"/items/types/1/items/3/id", nullptr, "economy.items.types.1.items.3.id"},
        {"/items/types/1/items/3/number", 101, "economy.items.types.1.items.3.number"},
        {"/items/types/1/items/3/number", 3, "economy.items.types.1.items.3.number"},
        {"/items/types/1/items/3/number", 200, "economy.items.types.1.items.3.number"},
        {"/items/types/1/items/3/number", nullptr, "economy.items.types.1.items.3.number"},
        {"/items/types/1/items/0/number", 105, "economy.items.types.1.items"},
        {"/items/hiddenColor", "dark", "economy.items.hiddenColor"},
        {"/rewardItems/6", nullptr, "economy.rewardItems"},
        {"/rewardItems/0", "tiara", "economy.rewardItems.0"},
        {"/rewardItems/0", J{0, 1}, "economy.rewardItems.0"},
        {"/rewardPanels/4", nullptr, "economy.rewardPanels"},
        {"/quests/0/goal", 7, "economy.quests.0.goal"},
        {"/chests/1/premium", false, "economy.chests.1.premium"},
        {"/chests/0/shakeTime", 9.0, "economy.chests.0.animTime"},
        {"/chests/0/usedProbability", -0.5, "economy.chests.0.usedProbability"},
        {"/chests/0/showSpeeds", J{J{0, 300}}, "economy.chests.0.showSpeeds"},
        {"/chests/0/prizes/0/item", "tiara", "economy.chests.0.prizes.0.item"},
        {"/chests/0/prizes/0/item", 103, "economy.chests.0.prizes.0.item"},
        {"/chests/0/prizes/1/item", "topHat", "economy.chests.0.prizes.1.item"},
        {"/chests/0/prizes/0/probability", -1, "economy.chests.0.prizes.0.probability"},
        {"/chests/1/prizes",
         J::array({J{{"item", "crystalDrill"}, {"probability", 1}}, J{{"item", "cape"}, {"probability", 1}},
                   J{{"item", "clownNose"}, {"probability", 0}}}),
         "economy.chests.1.prizes"},
        {"/chests/1/shakeSpeed", nullptr, "economy.chests.1.shakeSpeed"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so the damage of the row before is gone.
        J j = shippedSceneJson();
        J::json_pointer ptr(std::string("/economy") + c.path);
        // Null stands for removal and can't be used to test a null value in the file.
        if (c.value.is_null()) {
            J& parent = j[ptr.parent_pointer()];
            // Erasing from an array takes an index and from an object a key, while the last part
            // of the pointer is text in both cases; "/skins/5" thus becomes index 5.
            if (parent.is_array())
                parent.erase(std::stoul(ptr.back()));
            else
                parent.erase(ptr.back());
        } else {
            // Assigning through the pointer also creates what isn't there yet, which is how
            // "/skins/6" adds a skin at the end of the list.
            j[ptr] = c.value;
        }
        content::JsonReader in(j, "scene.json");
        content::SceneValues v;
        EXPECT_FALSE(content::readSceneValues(in, v)) << c.path;
        // One matching error among several is enough. The text between "field " and the colon must
        // match whole, so an error about economy.skins.3.id doesn't pass for one about
        // economy.skins.
        bool named = false;
        for (const auto& e : in.errors())
            named = named || e.find("field " + std::string(c.field) + ":") != std::string::npos;
        EXPECT_TRUE(named) << c.path << ": " << (in.errors().empty() ? "no error" : in.errors()[0]);
    }
}

// What refers to an item names its id, and what is stored is its number: the order of the
// lists is only the order of the shop's cards.
TEST(EconomyValues, ItemsSkinsAndBackgroundsAreKnownByIdAndNumber) {
    using J = nlohmann::json;
    J j = shippedSceneJson();
    J& hats = j["economy"]["items"]["types"][1]["items"];
    // From here on a position in the list no longer agrees with the number, so a lookup by
    // position would give the wrong hat.
    std::reverse(hats.begin(), hats.end());
    // A new item, first on its page.
    J& added = j["economy"]["items"]["types"][addItem(j, "tiara")]["items"];
    // The new item is the last of its page at this point. Its number has to be read before the
    // rotation below moves it to the front.
    const int tiara = added.back()["number"];
    std::rotate(added.begin(), added.end() - 1, added.end());
    J& skins = j["economy"]["skins"];
    // Turns the list by two, so that the skin with number 2 comes first.
    std::rotate(skins.begin(), skins.begin() + 2, skins.end());
    J& skies = j["economy"]["backgrounds"];
    std::reverse(skies.begin(), skies.end());
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    ASSERT_TRUE(content::readSceneValues(in, v)) << (in.errors().empty() ? "" : in.errors()[0]);
    const auto& e = v.economy;
    ASSERT_NE(e.item("topHat"), nullptr);
    // The top hat keeps 103 although it has moved in the list.
    EXPECT_EQ(e.item("topHat")->number, 103);
    EXPECT_EQ(e.item("tiara")->number, tiara);
    EXPECT_EQ(e.item("crown")->name, "Crown");
    // The lookup goes by id and minds the case: "Crown" is the name of the item, "crown" its id.
    EXPECT_EQ(e.item("Crown"), nullptr);
    EXPECT_EQ(e.rewardItems[1], "crown");
    EXPECT_EQ(e.chests[0].prizes[0].item, "topHat");
    // Skins by number, whatever their order.
    const auto byNumber = e.skinsByNumber();
    ASSERT_EQ(byNumber.size(), 6u);
    EXPECT_EQ(byNumber[2]->id, "zombie");
    EXPECT_EQ(byNumber[4]->id, "robot");
    EXPECT_EQ(e.skins[0].number, 2);
    EXPECT_EQ(e.backgrounds[0].id, "night");
    EXPECT_EQ(e.backgrounds[0].number, 2);

    // A skin left out leaves its number free.
    skins.erase(skins.begin() + 1);  // the Ninja, number 3
    skins.push_back(J{{"id", "pirate"}, {"number", 9}, {"name", "Pirate"}, {"price", 10}});
    content::JsonReader in2(j, "scene.json");
    content::SceneValues v2;
    ASSERT_TRUE(content::readSceneValues(in2, v2)) << (in2.errors().empty() ? "" : in2.errors()[0]);
    const auto holes = v2.economy.skinsByNumber();
    // The size is the highest number plus one: 9 gives 10 entries. A number without a skin holds
    // null, so a caller has to check before it uses an entry.
    ASSERT_EQ(holes.size(), 10u);
    EXPECT_EQ(holes[3], nullptr);
    EXPECT_EQ(holes[9]->id, "pirate");
}

TEST(EconomyValues, AShopPageHoldsSixCards) {
    using J = nlohmann::json;
    J j = shippedSceneJson();
    J& hats = j["economy"]["items"]["types"][1]["items"];
    // Adds hats until there is one more than a page holds, seven with a limit of 6. Numbers from
    // 150 keep clear of the shipped hats, because a duplicate would bring a second error and spoil
    // the count below.
    for (int n = 150; hats.size() <= content::EconomyValues::kPageCards; ++n)
        hats.push_back(J{{"id", "hat" + std::to_string(n)},
                         {"number", n},
                         {"name", "Hat"},
                         {"legendary", false},
                         {"unlocked", false},
                         {"quest", 0}});
    content::JsonReader in(j, "scene.json");
    content::SceneValues v;
    EXPECT_FALSE(content::readSceneValues(in, v));
    ASSERT_EQ(in.errors().size(), 1u);
    // The whole text is compared: the name given to the reader, the path of the list, then the
    // reason.
    EXPECT_EQ(in.errors()[0],
              "scene.json: field economy.items.types.1.items: a shop page holds at most 6 items");
}

}  // namespace
