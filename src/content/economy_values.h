#pragma once
#include <string>
#include <vector>

#include "content/json_reader.h"
#include "platform/math.h"

enum class Sound : int;  // audio/sound.h

namespace content {

// Scene values of the wallet, skins, items, chests and shop (section "economy").
struct EconomyValues {
    static constexpr size_t kPageCards = 6;  // cards a shop page holds: two rows of three
    // Skin entry button colours: 0 neutral, 1 affordable, 2 not affordable, 3 equip / ad.
    std::vector<eng::Color> skinColors;
    eng::Color tabNormal, tabSelected;

    // A skin, an item and a background are known by their id (letters and digits: "topHat"),
    // which names their pictures and what refers to them, and stored by their number, which
    // never changes and is never reused: the list's order is only the order they are shown in.
    struct Skin {
        std::string id;
        int number = 0;  // the ownership key ("0", "1", ...) and the "equipedSkin" value
        std::string name;
        int price = 0;  // coins; deaths for skin 2; ads watched for skin 4
    };
    std::vector<Skin> skins;           // at most 6 (the skins page); number 0 is owned by everyone
    std::vector<float> previewFrames;  // switch times of a skin preview cycle, ascending
    std::vector<float> coinFrames;     // switch times of a spinning coin

    struct Item {
        std::string id;
        int number = 0;  // index + 100 x type: the store key "shop" + number; index 0 is worn first
        std::string name;
        bool legendary = false;
        bool unlocked = false;  // owned as soon as its entry is first hidden
        int quest = 0;          // 0: bought with diamonds; n: shows quest n
        Sound sound{};          // the cut sound (drills only; the reader sets NormalHit unless told)
    };
    struct ItemType {
        std::string name;
        std::vector<Item> items;
    };
    std::vector<ItemType> itemTypes;  // exactly 4: drills, hats, face, back; at most 6 items each
    eng::Color hiddenColor, normalBackgroundColor, selectedBackgroundColor;

    std::vector<std::string> rewardItems;  // item ids: 0-3 the height goals, 4-6 the deaths goal

    // A quest dialog or reward panel: its goal (0-3 the height goals, 4 the deaths goal)
    // and its text, where "{n}" stands for the goal's number.
    struct Message {
        std::string title, text;
        int goal = 0;
    };
    std::vector<Message> quests;        // quest number n shows quests[n - 1]
    std::vector<Message> rewardPanels;  // exactly 5, in goal order

    struct Prize {
        std::string item;  // the item's id
        float probability = 0;
    };
    struct Chest {
        std::string name;
        bool premium = false;
        int price = 0;
        float usedProbability = 1;
        float animTime = 0, shakeTime = 0, openTime = 0, itemShowTime = 0;
        std::vector<float> startShakes;
        float shakeSpeed = 0;
        std::vector<eng::Vec3> showSpeeds;  // screen pixels per second
        std::vector<Prize> prizes;
    };
    std::vector<Chest> chests;  // 0 the ordinary chest, 1 the premium chest

    // The sky pictures behind the run; the key "background" holds the number of the one
    // chosen last. The first one shows at start-up.
    struct Background {
        std::string id;
        int number = 0;
    };
    std::vector<Background> backgrounds;

    // The item with that id, or none.
    const Item* item(const std::string& id) const;
    static int indexOf(const Item& it) { return it.number % 100; }  // its index within its type
    // The skins by number: entry n is skin number n, or none where no skin has that number.
    std::vector<const Skin*> skinsByNumber() const;
};

bool readEconomyValues(JsonReader& in, EconomyValues& out);

// The sound slot with that name (as soundName spells it); false if there is none.
bool soundByName(const std::string& name, Sound& out);

}  // namespace content
