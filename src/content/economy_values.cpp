/*
 * Reads the economy section of the scene data into EconomyValues and checks that its tables agree
 * with each other. The read helpers fill the tables in order and report bad values to the
 * JsonReader under the value's path, carrying on afterwards so that one pass can report several
 * mistakes. Rules that span tables, such as unique ids or prizes that name existing items, wait
 * for a second step that runs only if reading added no error. Success is judged by the length of
 * the reader's error list. The lookups at the end return pointers into the filled tables, so those
 * must stay unchanged while the pointers are in use.
 */
#include "content/economy_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "audio/sound.h"

namespace content {

// Compares the name with that of each slot in turn and needs an exact match. On failure `out`
// keeps its value, so a default set by the caller survives.
bool soundByName(const std::string& name, Sound& out) {
    for (int i = 0; i < kSoundCount; ++i)
        if (name == soundName(Sound(i))) {
            out = Sound(i);
            return true;
        }
    return false;
}

namespace {

// Path of a list element in the reader's dotted form: "economy.skins" and 2 give
// "economy.skins.2".
std::string at(const std::string& path, size_t i) { return path + "." + std::to_string(i); }

// The ids and numbers of one kind of thing (skins, items, backgrounds): every id is letters
// and digits and names one thing, every number is used once.
class Identities {
public:
    explicit Identities(JsonReader& in) : in_(in) {}
    // The thing at `path` has this id and number.
    void add(const std::string& path, const std::string& id, int number) {
        // The lambda takes unsigned char because std::isalnum is undefined for negative char
        // values.
        const bool plain =
            !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); });
        // A malformed id is reported once and not stored, so it cannot also count as a duplicate.
        // The number is checked either way.
        if (!plain)
            in_.fail(path + ".id", "\"" + id + "\" is no id: letters and digits, like \"topHat\"");
        else if (auto [it, fresh] = ids_.emplace(id, path); !fresh)
            in_.fail(path + ".id", "\"" + id + "\" is already the id of " + it->second);
        // emplace leaves an existing entry alone, so a third use of a number is still reported
        // against the path that had it first.
        if (auto [it, fresh] = numbers_.emplace(number, path); !fresh)
            in_.fail(path + ".number", std::to_string(number) + " is already the number of " + it->second);
    }
    // Meaningful only after the entries in question have been added; check uses it to demand the
    // starting skin and items.
    bool hasNumber(int number) const { return numbers_.count(number) > 0; }

private:
    // Held by reference: the reader must outlive this object.
    JsonReader& in_;
    std::map<std::string, std::string> ids_;  // id: where it was first given
    std::map<int, std::string> numbers_;      // number: the same
};

// Equal neighbours are allowed: 0, 0.1, 0.1 passes, while 0, 0.2, 0.1 fails at element 2. An empty
// list passes as well.
void readSwitchTimes(JsonReader& in, const std::string& path, std::vector<float>& out) {
    out = in.nums(path);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] < 0) in.fail(at(path, i), "a switch time cannot be negative");
        if (i > 0 && out[i] < out[i - 1]) in.fail(at(path, i), "switch times must be ascending");
    }
}

// Appends to `out`, so the caller clears it first. A message with a bad goal is still stored; the
// reported error is what makes the whole read fail.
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
    // The type's position carries its meaning: it decides which items have a sound and, in check,
    // which numbers they may use.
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
            it.id = in.str(ip + ".id");
            it.number = in.integer(ip + ".number");
            it.name = in.str(ip + ".name");
            it.legendary = in.boolean(ip + ".legendary");
            it.unlocked = in.boolean(ip + ".unlocked");
            it.quest = in.integer(ip + ".quest");
            // Only type 0, the drills, reads a sound from the data; items of the other types keep
            // this one.
            it.sound = Sound::NormalHit;
            if (t == 0) {
                std::string s = in.str(ip + ".sound");
                // The presence test limits this message to a sound that was given but matches no
                // slot.
                if (in.has(ip + ".sound") && !soundByName(s, it.sound))
                    in.fail(ip + ".sound", "\"" + s + "\" is not a sound slot");
            }
            type.items.push_back(it);
        }
        // Stored even after an error, so that positions in itemTypes still match those in the
        // data.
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
        // Each speed is a pair in the data; its third component is set to 0.
        for (size_t i = 0; i < speeds; ++i) {
            eng::Vec2 s = in.vec2(at(p + ".showSpeeds", i));
            ch.showSpeeds.push_back({s.x, s.y, 0});
        }
        size_t prizes = in.count(p + ".prizes");
        for (size_t i = 0; i < prizes; ++i) {
            EconomyValues::Prize pr;
            std::string pp = at(p + ".prizes", i);
            pr.item = in.str(pp + ".item");
            pr.probability = in.num(pp + ".probability");
            ch.prizes.push_back(pr);
        }
        v.chests.push_back(ch);
    }
}

// Tables that would break the game: checked once everything has been read.
void check(JsonReader& in, const EconomyValues& v) {
    const std::string page = std::to_string(EconomyValues::kPageCards);
    if (v.skins.size() < 6) in.fail("economy.skins", "needs at least 6 skins");
    if (v.skins.size() > EconomyValues::kPageCards)
        in.fail("economy.skins", "the skins page holds at most " + page + " skins");
    // Each kind has its own Identities, so a skin and an item may share an id or a number, but two
    // skins may not.
    Identities skins(in);
    for (size_t i = 0; i < v.skins.size(); ++i) {
        const auto& sk = v.skins[i];
        const std::string p = at("economy.skins", i);
        if (sk.price < 0) in.fail(p + ".price", "cannot be negative");
        // The upper limit also bounds the table made by skinsByNumber to 100 entries.
        if (sk.number < 0 || sk.number > 99) in.fail(p + ".number", "a skin number is 0 to 99");
        skins.add(p, sk.id, sk.number);
    }
    if (!skins.hasNumber(0)) in.fail("economy.skins", "needs skin number 0, the one everyone owns");
    if (v.skinColors.size() < 4) in.fail("economy.skinColors", "needs 4 colours");

    if (v.backgrounds.empty()) in.fail("economy.backgrounds", "needs at least one background");
    Identities backgrounds(in);
    for (size_t i = 0; i < v.backgrounds.size(); ++i) {
        const std::string p = at("economy.backgrounds", i);
        if (v.backgrounds[i].number < 0) in.fail(p + ".number", "cannot be negative");
        backgrounds.add(p, v.backgrounds[i].id, v.backgrounds[i].number);
    }

    size_t quests = v.quests.size();
    // One set for all four types: a hat and a drill cannot share an id, which lets item() find an
    // item by id alone.
    Identities items(in);
    for (size_t t = 0; t < v.itemTypes.size(); ++t) {
        const std::string tp = at("economy.items.types", t);
        const auto& list = v.itemTypes[t].items;
        if (list.size() > EconomyValues::kPageCards)
            in.fail(tp + ".items", "a shop page holds at most " + page + " items");
        // Each type owns a block of 100 numbers: type 2 has 200 to 299, and 200 is its starting
        // item.
        const int first = 100 * int(t);
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& it = list[i];
            const std::string ip = at(tp + ".items", i);
            // Quests are numbered from 1 here, with 0 also allowed: with 5 quests, 0 to 5 pass and
            // 6 fails.
            if (it.quest < 0 || size_t(it.quest) > quests)
                in.fail(ip + ".quest",
                        "must be 0 or the number of one of the " + std::to_string(quests) + " quests");
            if (it.number < first || it.number > first + 99)
                in.fail(ip + ".number", "an item of type " + std::to_string(t) + " has a number from " +
                                            std::to_string(first) + " to " + std::to_string(first + 99));
            items.add(ip, it.id, it.number);
        }
        if (!items.hasNumber(first))
            in.fail(tp + ".items", "needs its starting item, number " + std::to_string(first));
    }
    // Reports an unknown id itself and returns whether it was found, so that callers can skip
    // further checks on it.
    auto isItem = [&](const std::string& path, const std::string& id) {
        if (v.item(id)) return true;
        in.fail(path, "\"" + id + "\" is not the id of an item");
        return false;
    };
    if (v.rewardItems.size() < 7)
        in.fail("economy.rewardItems", "needs 7 items: 4 height goals, then 3 for the deaths goal");
    for (size_t i = 0; i < v.rewardItems.size(); ++i) isItem(at("economy.rewardItems", i), v.rewardItems[i]);
    if (v.rewardPanels.size() != 5) in.fail("economy.rewardPanels", "needs exactly 5 panels, in goal order");
    // Panel i must carry goal i, so a goal can serve directly as an index into the list. Quests
    // have no such rule.
    for (size_t i = 0; i < v.rewardPanels.size(); ++i)
        if (v.rewardPanels[i].goal != int(i))
            in.fail(at("economy.rewardPanels", i) + ".goal", "must be " + std::to_string(i));

    for (size_t c = 0; c < v.chests.size(); ++c) {
        const auto& ch = v.chests[c];
        std::string p = at("economy.chests", c);
        // The flag has to agree with the position: false at 0, true at 1.
        if (ch.premium != (c == 1))
            in.fail(p + ".premium",
                    c == 1 ? "the second chest is the premium one" : "the first chest is the ordinary one");
        if (ch.price < 0) in.fail(p + ".price", "cannot be negative");
        // Written as a negated comparison so that NaN is refused too; the time and shake speed
        // tests below do the same.
        if (!(ch.usedProbability >= 0)) in.fail(p + ".usedProbability", "cannot be negative");
        // Strictly descending: 5, 4, 3, 1 passes, but two equal times fail.
        if (!(ch.animTime > ch.shakeTime && ch.shakeTime > ch.openTime && ch.openTime > ch.itemShowTime &&
              ch.itemShowTime > 0))
            in.fail(p + ".animTime", "needs animTime > shakeTime > openTime > itemShowTime > 0");
        if (!(ch.shakeSpeed > 0)) in.fail(p + ".shakeSpeed", "must be above 0");
        if (ch.showSpeeds.size() < (ch.premium ? 3u : 2u))
            in.fail(p + ".showSpeeds", ch.premium ? "needs 3 speeds" : "needs 2 speeds");
        if (ch.prizes.empty()) in.fail(p + ".prizes", "needs at least one prize");
        std::set<std::string> seen;
        int positive = 0;
        for (size_t i = 0; i < ch.prizes.size(); ++i) {
            const auto& pr = ch.prizes[i];
            std::string pp = at(p + ".prizes", i);
            // The insert runs only for a known item, so an unknown id listed twice is reported as
            // unknown, not as a repeat.
            if (isItem(pp + ".item", pr.item) && !seen.insert(pr.item).second)
                in.fail(pp + ".item", "is already in this chest");
            if (pr.probability < 0) in.fail(pp + ".probability", "cannot be negative");
            // Prizes of probability 0 may be listed but do not count: 5, 3 and 0 give two, too few
            // for a premium chest.
            if (pr.probability > 0) ++positive;
        }
        if (ch.premium && positive < 3)
            in.fail(p + ".prizes",
                    "a premium chest draws 3 different prizes: it needs 3 of positive probability");
    }
}

}  // namespace

// Searches the types in order and returns the first match, or null for an unknown id. The pointer
// refers into itemTypes and dies if those vectors are changed.
const EconomyValues::Item* EconomyValues::item(const std::string& id) const {
    for (const auto& type : itemTypes)
        for (const auto& it : type.items)
            if (it.id == id) return &it;
    return nullptr;
}

// The index is the skin's number, not its place in the data. Numbers 0 and 3 give four entries
// with null at 1 and 2, so callers must expect gaps.
std::vector<const EconomyValues::Skin*> EconomyValues::skinsByNumber() const {
    std::vector<const Skin*> out;
    for (const auto& sk : skins) {
        // A negative number would turn into a huge index once cast to size_t.
        if (sk.number < 0) continue;
        if (size_t(sk.number) >= out.size()) out.resize(size_t(sk.number) + 1, nullptr);
        out[size_t(sk.number)] = &sk;
    }
    return out;
}

bool readEconomyValues(JsonReader& in, EconomyValues& v) {
    // Errors the reader already holds from elsewhere do not count against this section; only new
    // ones make the result false.
    size_t before = in.errors().size();
    // The tables are cleared before they are filled because the filling appends; reading into the
    // same object again replaces its contents.
    v.skinColors.clear();
    size_t colors = in.count("economy.skinColors");
    for (size_t i = 0; i < colors; ++i) v.skinColors.push_back(in.color(at("economy.skinColors", i)));
    v.tabNormal = in.color("economy.tabColors.normal");
    v.tabSelected = in.color("economy.tabColors.selected");

    v.skins.clear();
    size_t skins = in.count("economy.skins");
    for (size_t i = 0; i < skins; ++i) {
        std::string p = at("economy.skins", i);
        EconomyValues::Skin sk;
        sk.id = in.str(p + ".id");
        sk.number = in.integer(p + ".number");
        sk.name = in.str(p + ".name");
        sk.price = in.integer(p + ".price");
        v.skins.push_back(sk);
    }
    v.backgrounds.clear();
    size_t backgrounds = in.count("economy.backgrounds");
    for (size_t i = 0; i < backgrounds; ++i) {
        std::string p = at("economy.backgrounds", i);
        // Braced initialisers are evaluated left to right, so the id is read before the number.
        v.backgrounds.push_back({in.str(p + ".id"), in.integer(p + ".number")});
    }
    readSwitchTimes(in, "economy.previewFrames", v.previewFrames);
    readSwitchTimes(in, "economy.coinFrames", v.coinFrames);

    v.itemTypes.clear();
    readItems(in, v);
    v.rewardItems.clear();
    size_t rewards = in.count("economy.rewardItems");
    for (size_t i = 0; i < rewards; ++i) v.rewardItems.push_back(in.str(at("economy.rewardItems", i)));
    v.quests.clear();
    readMessages(in, "economy.quests", v.quests);
    v.rewardPanels.clear();
    readMessages(in, "economy.rewardPanels", v.rewardPanels);
    v.chests.clear();
    readChests(in, v);

    // Checking half-read tables would bury the real mistake under follow-on errors. On a false
    // result `v` may be partly filled, so the caller must test the result before using it.
    if (in.errors().size() == before) check(in, v);
    return in.errors().size() == before;
}

}  // namespace content
