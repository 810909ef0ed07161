#include "content/economy_values.h"

#include <cmath>
#include <set>

#include "audio/sound.h"

namespace content {

bool soundByName(const std::string& name, Sound& out) {
    for (int i = 0; i < kSoundCount; ++i)
        if (name == soundName(Sound(i))) {
            out = Sound(i);
            return true;
        }
    return false;
}

namespace {

std::string at(const std::string& path, size_t i) { return path + "." + std::to_string(i); }

void readSwitchTimes(JsonReader& in, const std::string& path, std::vector<float>& out) {
    out = in.nums(path);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] < 0) in.fail(at(path, i), "a switch time cannot be negative");
        if (i > 0 && out[i] < out[i - 1]) in.fail(at(path, i), "switch times must be ascending");
    }
}

void readMessages(JsonReader& in, const std::string& path, std::vector<EconomyValues::Message>& out) {
    size_t n = in.count(path);
    for (size_t i = 0; i < n; ++i) {
        EconomyValues::Message m;
        std::string p = at(path, i);
        m.title = in.str(p + ".title");
        m.text = in.str(p + ".text");
        m.goal = in.integer(p + ".goal");
        if (m.goal < 0 || m.goal > 4)
            in.fail(p + ".goal", "must be 0 to 3 (a height goal) or 4 (the deaths goal)");
        out.push_back(m);
    }
}

void readItems(JsonReader& in, EconomyValues& v) {
    const std::string path = "economy.items.types";
    size_t types = in.count(path);
    if (in.has(path) && types != 4) in.fail(path, "needs exactly 4 item types (drills, hats, face, back)");
    for (size_t t = 0; t < types; ++t) {
        EconomyValues::ItemType type;
        std::string tp = at(path, t);
        type.name = in.str(tp + ".name");
        size_t n = in.count(tp + ".items");
        if (in.has(tp + ".items") && n < 4) in.fail(tp + ".items", "needs at least 4 items");
        for (size_t i = 0; i < n; ++i) {
            EconomyValues::Item it;
            std::string ip = at(tp + ".items", i);
            it.name = in.str(ip + ".name");
            it.legendary = in.boolean(ip + ".legendary");
            it.unlocked = in.boolean(ip + ".unlocked");
            it.quest = in.integer(ip + ".quest");
            it.sound = Sound::NormalHit;
            if (t == 0) {
                std::string s = in.str(ip + ".sound");
                if (in.has(ip + ".sound") && !soundByName(s, it.sound))
                    in.fail(ip + ".sound", "\"" + s + "\" is not a sound slot");
            }
            type.items.push_back(it);
        }
        v.itemTypes.push_back(type);
    }
    v.hiddenColor = in.color("economy.items.hiddenColor");
    v.normalBackgroundColor = in.color("economy.items.normalBackgroundColor");
    v.selectedBackgroundColor = in.color("economy.items.selectedBackgroundColor");
}

void readChests(JsonReader& in, EconomyValues& v) {
    const std::string path = "economy.chests";
    size_t n = in.count(path);
    if (in.has(path) && n != 2)
        in.fail(path, "needs exactly 2 chests: the ordinary one, then the premium one");
    for (size_t c = 0; c < n; ++c) {
        EconomyValues::Chest ch;
        std::string p = at(path, c);
        ch.name = in.str(p + ".name");
        ch.premium = in.boolean(p + ".premium");
        ch.price = in.integer(p + ".price");
        ch.usedProbability = in.num(p + ".usedProbability");
        ch.animTime = in.num(p + ".animTime");
        ch.shakeTime = in.num(p + ".shakeTime");
        ch.openTime = in.num(p + ".openTime");
        ch.itemShowTime = in.num(p + ".itemShowTime");
        ch.startShakes = in.nums(p + ".startShakes");
        ch.shakeSpeed = in.num(p + ".shakeSpeed");
        size_t speeds = in.count(p + ".showSpeeds");
        for (size_t i = 0; i < speeds; ++i) {
            eng::Vec2 s = in.vec2(at(p + ".showSpeeds", i));
            ch.showSpeeds.push_back({s.x, s.y, 0});
        }
        size_t prizes = in.count(p + ".prizes");
        for (size_t i = 0; i < prizes; ++i) {
            EconomyValues::Prize pr;
            std::string pp = at(p + ".prizes", i);
            pr.item = in.integer(pp + ".item");
            pr.probability = in.num(pp + ".probability");
            ch.prizes.push_back(pr);
        }
        v.chests.push_back(ch);
    }
}

// Tables that would break the game: checked once everything has been read.
void check(JsonReader& in, const EconomyValues& v) {
    if (v.skins.size() < 6) in.fail("economy.skins", "needs at least 6 skins");
    for (size_t i = 0; i < v.skins.size(); ++i)
        if (v.skins[i].price < 0) in.fail(at("economy.skins", i) + ".price", "cannot be negative");
    if (v.skinColors.size() < 4) in.fail("economy.skinColors", "needs 4 colours");

    size_t quests = v.quests.size();
    for (size_t t = 0; t < v.itemTypes.size(); ++t)
        for (size_t i = 0; i < v.itemTypes[t].items.size(); ++i) {
            int q = v.itemTypes[t].items[i].quest;
            if (q < 0 || size_t(q) > quests)
                in.fail(at(at("economy.items.types", t) + ".items", i) + ".quest",
                        "must be 0 or the number of one of the " + std::to_string(quests) + " quests");
        }
    auto validItem = [&](int type, int index) {
        return type >= 0 && size_t(type) < v.itemTypes.size() && index >= 0 &&
               size_t(index) < v.itemTypes[size_t(type)].items.size();
    };
    if (v.rewardItems.size() < 7)
        in.fail("economy.rewardItems", "needs 7 items: 4 height goals, then 3 for the deaths goal");
    for (size_t i = 0; i < v.rewardItems.size(); ++i)
        if (!validItem(v.rewardItems[i].type, v.rewardItems[i].index))
            in.fail(at("economy.rewardItems", i), "is not an item of the item types");
    if (v.rewardPanels.size() != 5) in.fail("economy.rewardPanels", "needs exactly 5 panels, in goal order");
    for (size_t i = 0; i < v.rewardPanels.size(); ++i)
        if (v.rewardPanels[i].goal != int(i))
            in.fail(at("economy.rewardPanels", i) + ".goal", "must be " + std::to_string(i));

    for (size_t c = 0; c < v.chests.size(); ++c) {
        const auto& ch = v.chests[c];
        std::string p = at("economy.chests", c);
        if (ch.premium != (c == 1))
            in.fail(p + ".premium",
                    c == 1 ? "the second chest is the premium one" : "the first chest is the ordinary one");
        if (ch.price < 0) in.fail(p + ".price", "cannot be negative");
        if (!(ch.usedProbability >= 0)) in.fail(p + ".usedProbability", "cannot be negative");
        if (!(ch.animTime > ch.shakeTime && ch.shakeTime > ch.openTime && ch.openTime > ch.itemShowTime &&
              ch.itemShowTime > 0))
            in.fail(p + ".animTime", "needs animTime > shakeTime > openTime > itemShowTime > 0");
        if (!(ch.shakeSpeed > 0)) in.fail(p + ".shakeSpeed", "must be above 0");
        if (ch.showSpeeds.size() < (ch.premium ? 3u : 2u))
            in.fail(p + ".showSpeeds", ch.premium ? "needs 3 speeds" : "needs 2 speeds");
        if (ch.prizes.empty()) in.fail(p + ".prizes", "needs at least one prize");
        std::set<int> seen;
        int positive = 0;
        for (size_t i = 0; i < ch.prizes.size(); ++i) {
            const auto& pr = ch.prizes[i];
            std::string pp = at(p + ".prizes", i);
            if (!validItem(pr.item / 100, pr.item % 100) || pr.item < 0)
                in.fail(pp + ".item", "is not an item number");
            if (!seen.insert(pr.item).second) in.fail(pp + ".item", "is already in this chest");
            if (pr.probability < 0) in.fail(pp + ".probability", "cannot be negative");
            if (pr.probability > 0) ++positive;
        }
        if (ch.premium && positive < 3)
            in.fail(p + ".prizes",
                    "a premium chest draws 3 different prizes: it needs 3 of positive probability");
    }
}

}  // namespace

bool readEconomyValues(JsonReader& in, EconomyValues& v) {
    size_t before = in.errors().size();
    v.skinColors.clear();
    size_t colors = in.count("economy.skinColors");
    for (size_t i = 0; i < colors; ++i) v.skinColors.push_back(in.color(at("economy.skinColors", i)));
    v.tabNormal = in.color("economy.tabColors.normal");
    v.tabSelected = in.color("economy.tabColors.selected");

    v.skins.clear();
    size_t skins = in.count("economy.skins");
    for (size_t i = 0; i < skins; ++i) {
        std::string p = at("economy.skins", i);
        v.skins.push_back({in.str(p + ".name"), in.integer(p + ".price")});
    }
    readSwitchTimes(in, "economy.previewFrames", v.previewFrames);
    readSwitchTimes(in, "economy.coinFrames", v.coinFrames);

    v.itemTypes.clear();
    readItems(in, v);
    v.rewardItems.clear();
    size_t rewards = in.count("economy.rewardItems");
    for (size_t i = 0; i < rewards; ++i) {
        std::vector<int> r = in.ints(at("economy.rewardItems", i));
        if (r.size() != 2) {
            in.fail(at("economy.rewardItems", i), "expected [type, index]");
            continue;
        }
        v.rewardItems.push_back({r[0], r[1]});
    }
    v.quests.clear();
    readMessages(in, "economy.quests", v.quests);
    v.rewardPanels.clear();
    readMessages(in, "economy.rewardPanels", v.rewardPanels);
    v.chests.clear();
    readChests(in, v);

    if (in.errors().size() == before) check(in, v);
    return in.errors().size() == before;
}

}  // namespace content
