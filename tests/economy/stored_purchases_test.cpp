// A player's store, written by the game when an item's key followed its place in the list
// (tests/fixtures/prefs), reads back to the same purchases, worn items, skin and background
// whatever the order of the scene's lists, and whatever is moved in or left out.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "content/game_assets.h"
#include "economy/chest_script.h"
#include "economy/item.h"
#include "economy/item_dialog_view.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/shop_item.h"
#include "economy/skins.h"
#include "run/fall_and_game_over.h"
#include "saved/keys.h"
#include "support/game_fixture.h"
#include "support/scene_json.h"
#include "ui/shown.h"

namespace {

using J = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TOVIK_SOURCE_DIR) / "tests/fixtures/prefs/prefs.db";

// What the fixture's player owns (1) and wears (2); every other item is locked.
const std::map<std::string, int> kItems = {
    {"drill", 1},      {"trophyDrill", 2}, {"hardHat", 1},   {"cap", 1},     {"topHat", 2},
    {"sunglasses", 1}, {"goggles", 2},     {"clownNose", 1}, {"toolBag", 2}, {"scarf", 1}};
const char* const kWorn[item::kTypes] = {"trophyDrill", "topHat", "goggles", "toolBag"};

void reverse(J& list) { std::reverse(list.begin(), list.end()); }
J take(J& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const J& e) { return e["id"] == id; });
    J e = *it;
    list.erase(it);
    return e;
}

struct Case {
    const char* what;
    std::function<void(J& economy)> edit;
};

class StoredPurchasesTest : public GameFixture {
protected:
    void SetUp() override {}  // every case boots on a copy of the fixture

    // Boots the game on a fresh copy of the fixture's store with the scene values `scene`.
    void bootWith(const J& scene, int n) {
        engine.reset();
        if (!dir.empty()) fs::remove_all(dir);
        dir = fs::temp_directory_path() /
              ("tovik-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        fs::create_directories(dir);
        fs::copy_file(kFixture, dir / "prefs.db");
        std::ofstream(dir / "scene.json") << scene.dump(2);
        sceneFile = (dir / "scene.json").string();
        keepStore = true;
        boot();
    }

    // The shop entry of each item, by the name on its card.
    std::map<std::string, item*> entriesByName() {
        std::map<std::string, item*> out;
        for (int t = 0; t < item::kTypes; ++t)
            for (eng::GameObject* card : shop().shopPanels[size_t(t) + 1]->children())
                if (auto* it = card->getComponent<item>()) out[card->getComponent<ItemInfo>()->title] = it;
        return out;
    }
    shopItem* skinEntry(int number) {
        for (eng::GameObject* card : shop().shopPanels[0]->children())
            if (auto* s = card->getComponent<shopItem>(); s && s->skinNum == number) return s;
        return nullptr;
    }
};

TEST_F(StoredPurchasesTest, TheSamePurchasesWhateverTheOrderOfTheLists) {
    const std::map<std::string, int32_t> stored = eng::SqliteStore(kFixture.string()).all();
    ASSERT_EQ(stored.at("shop103"), 2) << "the fixture: the Top Hat worn";
    const Case cases[] = {
        {"as shipped", [](J&) {}},
        {"every list reversed",
         [](J& e) {
             for (J& type : e["items"]["types"]) reverse(type["items"]);
             reverse(e["skins"]);
             reverse(e["backgrounds"]);
             for (J& chest : e["chests"]) reverse(chest["prizes"]);
         }},
        {"a hat moved in after the Hard Hat, an owned one left out",
         [](J& e) {
             J& hats = e["items"]["types"][1]["items"];
             J brain = take(hats, "zombieBrain");
             hats.insert(hats.begin() + 1, brain);
             take(hats, "cap");
             J& faces = e["items"]["types"][2]["items"];
             J nose = take(faces, "clownNose");
             faces.insert(faces.begin(), nose);
             J& skins = e["skins"];
             std::rotate(skins.begin(), skins.begin() + 1, skins.end());
         }},
    };
    const content::RunPictures& pics = content::gameAssets().run;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        J scene = shippedSceneJson();
        c.edit(scene["economy"]);
        bootWith(scene, n++);
        const J& economy = scene["economy"];

        // Nothing the player had is lost or changed, nothing is added.
        EXPECT_EQ(store().all(), stored);

        // Every card: its item's state, its picture, and on the hero its own sprite.
        auto entries = entriesByName();
        for (const J& type : economy["items"]["types"])
            for (const J& def : type["items"]) {
                const std::string id = def["id"], name = def["name"];
                SCOPED_TRACE(id);
                ASSERT_EQ(entries.count(name), 1u);
                item& it = *entries[name];
                EXPECT_EQ(it.state(), kItems.count(id) ? kItems.at(id) : 0);
                EXPECT_EQ(it.itemImage->sprite->texture, pics.item(id)->icon);
                EXPECT_EQ(it.realItem->sprite()->texture, pics.item(id)->sprite);
                EXPECT_EQ(it.realItem->enabled(), it.state() == 2);
            }
        for (int t = 0; t < item::kTypes; ++t) {
            ASSERT_NE(item::currentItems[size_t(t)], nullptr);
            EXPECT_EQ(item::currentItems[size_t(t)]->realItem->sprite()->texture,
                      pics.item(kWorn[t])->sprite);
        }
        // The worn drill (the Trophy Drill) gives every cut its sound.
        EXPECT_EQ(itemsAndQuests().drillSound, item::currentItems[0]->drillSound);
        // The goals' rewards are the items they name.
        for (size_t k = 0; k < fallAndGameOver().rewardItems.size(); ++k)
            EXPECT_EQ(fallAndGameOver().rewardItems[k]->itemImage->sprite->texture,
                      pics.item(economy["rewardItems"][k].get<std::string>())->icon);
        // The chests weigh what the player owns by usedProbability, and show each prize's picture.
        auto* chest = engine->scene().findAny("ordinaryChest")->getComponent<chestScript>();
        chest->setProbabilities();
        const J& prizes = economy["chests"][0]["prizes"];
        ASSERT_EQ(chest->items.size(), prizes.size());
        for (size_t k = 0; k < prizes.size(); ++k) {
            const std::string id = prizes[k]["item"];
            const float weight = chest->itemProbScales[k] - (k ? chest->itemProbScales[k - 1] : 0.f);
            EXPECT_NEAR(
                weight,
                prizes[k]["probability"].get<float>() * (kItems.count(id) ? chest->usedProbability : 1.f),
                1e-4)
                << id;
        }

        // The Engineer, bought and worn; Tovik owned.
        EXPECT_EQ(skins().skin, 1);
        EXPECT_EQ(skins().spriteRenderer->sprite()->texture, pics.skin("engineer")->walk[0]);
        press("openShopPanel");
        shop().openPanel(0);
        step();
        ASSERT_NE(skinEntry(1), nullptr);
        EXPECT_EQ(skinEntry(1)->skinImage->sprite->texture, pics.skin("engineer")->idle);
        EXPECT_TRUE(skinEntry(1)->buttonTexts[2]->activeSelf()) << "worn";
        EXPECT_TRUE(skinEntry(0)->buttonTexts[1]->activeSelf()) << "owned";
        EXPECT_TRUE(skinEntry(3)->buttonTexts[0]->activeSelf()) << "on offer";
        press("closeShopPanel");

        // The sunset was chosen last: the switch goes on to the background after it.
        const J& skies = economy["backgrounds"];
        size_t sunset = 0;
        while (skies[sunset]["id"] != "sunset") ++sunset;
        const J& next = skies[(sunset + 1) % skies.size()];
        press("SwitchBackground");
        EXPECT_EQ(store().getInt(keys::background), next["number"].get<int>());
        for (eng::GameObject* bg : shop().backgrounds) {
            if (!isShown(bg)) continue;
            EXPECT_EQ(bg->getComponent<eng::SpriteRenderer>()->sprite()->texture,
                      pics.sky(next["id"].get<std::string>()));
        }
    }
}

}  // namespace
