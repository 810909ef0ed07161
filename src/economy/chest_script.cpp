// The chests: the weighted draw of the prizes, the premium chest's three different ones,
// and the shake, the opening and the prizes rising out of the chest.
#include "economy/chest_script.h"

#include <algorithm>
#include <numeric>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace {
// Reads the store on each call, so weights worked out after a prize is won already see it as
// owned.
int itemState(int ind) { return eng::store().getInt(keys::itemState(ind)); }
// Caps the random draws of one premium opening; past it drawDifferent() fills the slots without
// chance, so very uneven weights can't hold up the frame.
constexpr int kMaxPremiumDraws = 1000;
}  // namespace

// UI objects give their anchored position times the canvas scale, with z at 0: an anchored x of
// 200 at scale 0.5 gives 100. Other objects give their world position, and null gives the zero
// vector.
eng::Vec3 chestScript::positionOf(eng::GameObject* o) {
    if (!o) return {};
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        const float canvasScale = eng::Canvas::scaleFactor();
        return {rt->anchoredPosition.x * canvasScale, rt->anchoredPosition.y * canvasScale, 0};
    }
    return o->transform().position();
}

// The inverse of positionOf(), so a position read there can be written back here unchanged. For UI
// objects z is ignored.
void chestScript::setPositionOf(eng::GameObject* o, eng::Vec3 p) {
    if (!o) return;
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        const float canvasScale = eng::Canvas::scaleFactor();
        // A canvas scale of 0 would divide by zero, so the object then stays where it is.
        if (canvasScale > 0) rt->anchoredPosition = {p.x / canvasScale, p.y / canvasScale};
        return;
    }
    o->transform().setPosition(p);
}

void chestScript::start() {
    itemProbScales.assign(items.size(), 0.f);
    setProbabilities();
    setShown(chestPanel, false);
    // open() puts both tier texts back to this one position, so it has to be read before update()
    // moves them.
    startTextPos = positionOf(tierTexts[0]);
    // At a screen height of 1200 the factor is 0.5. The speeds are scaled in place, so running
    // this set-up twice on the same values would scale them twice.
    if (showSpeeds.size() > 1) showSpeeds[1] = showSpeeds[1] * (float(eng::Screen::height) / 2400.f);
    // The premium chest's other prizes move in screen pixels too: scaled with the canvas, they
    // travel the same distance over the panel on every screen (unscaled, they left the panel
    // on small screens).
    for (size_t i = 0; i < showSpeeds.size(); ++i)
        if (i != 1) showSpeeds[i] = showSpeeds[i] * eng::Canvas::scaleFactor();
}

// The result keeps the order of items, so an index into it is also an index into items. With
// usedProbability 0.2, a prize of weight 10 counts as 2 once owned; with 0 it has no weight left.
std::vector<float> chestScript::weights() const {
    // An owned prize's weight is scaled by usedProbability.
    std::vector<float> weight;
    weight.reserve(items.size());
    for (const auto& it : items)
        weight.push_back(it.probability * (itemState(it.ind) >= 1 ? usedProbability : 1.f));
    return weight;
}

// Turns the weights into running sums for pickIndex(): 5, 3, 2 become 5, 8, 10. Each entry thus
// covers a stretch as long as its weight, and the last sum is the total.
void chestScript::setProbabilities() {
    std::vector<float> weight = weights();
    itemProbScales.resize(items.size());
    float sum = 0;
    for (size_t i = 0; i < weight.size(); ++i) {
        sum += weight[i];
        itemProbScales[i] = sum;
    }
}

// With sums 5, 8, 10, an r of 6 gives index 1 and an r of exactly 5 gives index 0. An entry of
// weight 0 has the same sum as the one before it, and the earlier one is taken. An empty table, or
// an r above the last sum, gives -1.
int chestScript::pickIndex(float r) const {
    for (size_t i = 0; i < itemProbScales.size(); ++i)
        if (r <= itemProbScales[i]) return int(i);
    return -1;
}

// Rebuilds the sums before drawing, so the draw uses the item states as stored now. With no items
// the total is 0 and the result is -1.
int chestScript::getRandomItem() {
    itemProbScales.assign(items.size(), 0.f);
    setProbabilities();
    float total = itemProbScales.empty() ? 0.f : itemProbScales.back();
    return pickIndex(eng::Random::range(0.f, total));
}

int chestScript::drawablePrizes() {
    std::vector<float> weight = weights();
    return int(std::count_if(weight.begin(), weight.end(), [](float x) { return x > 0; }));
}

std::vector<int> chestScript::drawDifferent(int slots, const std::function<int()>& draw, int maxDraws,
                                            const std::vector<float>& weights) {
    // -1 marks an unfilled slot, which makes the loop below draw at least once per slot. A count
    // of zero or less gives an empty list that passes the test at once, so the modulo by slots is
    // never reached.
    std::vector<int> picked(size_t(std::max(slots, 0)), -1);
    auto allDifferent = [&] {
        for (size_t i = 0; i < picked.size(); ++i) {
            if (picked[i] < 0) return false;
            for (size_t j = 0; j < i; ++j)
                if (picked[j] == picked[i]) return false;
        }
        return true;
    };
    int slot = 0, draws = 0;
    while (!allDifferent()) {
        if (draws >= maxDraws) {
            // Weights so uneven that the draw keeps repeating itself: settle the duplicates
            // with the first entries of positive weight that are not taken yet.
            eng::logLine("chest: no three different prizes after " + std::to_string(draws) +
                         " draws; the remaining slots take the first free prizes");
            // Only earlier slots are compared, so the first of two equal prizes keeps its place:
            // 4, 4, 7 with all weights positive becomes 4, 0, 7.
            for (size_t i = 0; i < picked.size(); ++i) {
                bool dup = picked[i] < 0;
                for (size_t j = 0; j < i && !dup; ++j) dup = picked[j] == picked[i];
                if (!dup) continue;
                // If no free candidate turns up the slot stays at -1, an index that openChest(),
                // update() and closeChest() skip.
                picked[i] = -1;
                for (size_t candidate = 0; candidate < weights.size(); ++candidate)
                    if (weights[candidate] > 0 &&
                        std::find(picked.begin(), picked.end(), int(candidate)) == picked.end()) {
                        picked[i] = int(candidate);
                        break;
                    }
            }
            break;
        }
        picked[size_t(slot)] = draw();
        ++draws;
        // Moving on after every draw replaces the slots in turn. After 2, 2, 5 the next draw goes
        // to slot 0; a 7 there gives 7, 2, 5 and ends the loop.
        slot = (slot + 1) % slots;
    }
    return picked;
}

// Slot 0 alone decides the tier text and the opening sound, for a premium chest too. No prize, or
// an index outside items, counts as ordinary.
bool chestScript::firstPrizeLegendary() const {
    if (pickedItems.empty() || pickedItems[0] < 0 || pickedItems[0] >= int(items.size())) return false;
    return items[size_t(pickedItems[0])].legendary;
}

void chestScript::writeChestCount(int count) {
    if (!chestNumText) return;
    chestNumText->setText(count >= 1 ? "You have " + std::to_string(count) + " unopened chests" : "");
}

void chestScript::openChestPanel() {
    // A timer of 0 makes opening() false and stops update(), so the panel comes up at rest.
    chestTimer = 0;
    if (wholeChest) wholeChest->transform().setLocalEulerAngles({0, 0, 0});
    closeChest();
    setShown(tierTexts[0], false);
    setShown(tierTexts[1], false);
    int count = eng::store().getInt(keys::chest1);
    writeChestCount(count);
    setShown(chestPanel, true);
    for (auto* b : chestButtons) setShown(b, false);
    // Button 2 is not chosen here; update() shows it when an opening has run out.
    setShown(chestButtons[count != 0 ? 1 : 0], true);
    for (auto* w : wayOut) setShown(w, true);
    shop().hideButtons();
    SoundMaker::play(Sound::click);
}

void chestScript::closeChestPanel() {
    if (opening()) return;  // the reveal comes first
    setShown(chestPanel, false);
    shop().RevealButtons();
    SoundMaker::play(Sound::click);
}

void chestScript::open() {
    auto& st = eng::store();
    if (st.getInt(keys::money) < chestPrice) return;
    // Three different prizes need three that can be drawn: refuse before anything is
    // paid rather than draw for ever.
    if (premium && drawablePrizes() < 3) {
        eng::logLine("premium chest: fewer than three prizes can be drawn; the chest stays closed");
        return;
    }
    // Lets update() play the shake sound once more for this opening.
    shake = false;
    // The texts rose with the last opening's prizes and would otherwise start from where they
    // stopped.
    for (auto* t : tierTexts) setPositionOf(t, startTextPos);
    int count = st.getInt(keys::chest1);
    if (count >= 1) {
        st.setInt(keys::chest1, count - 1);
        writeChestCount(count - 1);
    }
    openChest();
    // Hidden while the opening runs; update() brings back the ways out, and button 2, when the
    // timer ends.
    for (auto* b : chestButtons) setShown(b, false);
    for (auto* w : wayOut) setShown(w, false);
}

void chestScript::openChest() {
    // A working copy: update() counts its entries down to zero, while startShakes keeps the full
    // angles for the sums.
    shakes = startShakes;
    shakeInd = 0;
    // Must come before pickedItems is replaced, since it uses the old list to hide the last prizes
    // and move them back.
    closeChest();
    if (premium) {
        pickedItems = drawDifferent(
            3, [this] { return getRandomItem(); }, kMaxPremiumDraws, weights());
    } else {
        pickedItems = {getRandomItem()};
        if (pickedItems[0] < 0) eng::logLine("chest: the draw found no prize");
    }
    startPositions.assign(pickedItems.size(), eng::Vec3{});
    // Starts the countdown; from here update() carries the opening through its stages.
    chestTimer = animTime;
    // A prize not owned yet becomes owned; the weights follow at once.
    for (size_t i = 0; i < pickedItems.size(); ++i) {
        const int prizeIndex = pickedItems[i];
        if (prizeIndex < 0 || prizeIndex >= int(items.size())) continue;
        chestItem& prize = items[size_t(prizeIndex)];
        setShown(prize.gameObject, true);
        // Taken before update() moves the prize, so that closeChest() can return it to this place.
        startPositions[i] = positionOf(prize.gameObject);
        // Only state 0 is raised to 1, so drawing a prize that is already worn doesn't take it
        // off.
        if (itemState(prize.ind) == 0) {
            eng::store().setInt(keys::itemState(prize.ind), 1);
            setProbabilities();
        }
    }
    wallet().changeMoney(-chestPrice);
}

// Undoes an opening: closed sprites, prizes hidden and back at their start. startPositions runs
// parallel to pickedItems, and both are emptied at the end, so a second call moves nothing.
void chestScript::closeChest() {
    if (chestImage1) chestImage1->sprite = closedSprite;
    if (chestImage2) chestImage2->sprite = closedSprite;
    for (size_t i = 0; i < pickedItems.size(); ++i) {
        const int prizeIndex = pickedItems[i];
        if (prizeIndex < 0 || prizeIndex >= int(items.size())) continue;
        eng::GameObject* o = items[size_t(prizeIndex)].gameObject;
        setShown(o, false);
        if (i < startPositions.size()) setPositionOf(o, startPositions[i]);
    }
    pickedItems.clear();
    startPositions.clear();
}

// chestTimer counts down, so the stage times are seconds left, not seconds passed: with animTime 5
// and shakeTime 4 the shaking starts after one second. A stage with a larger value starts earlier.
void chestScript::update() {
    if (chestTimer <= 0) return;
    float dt = eng::Time::deltaTime();
    chestTimer -= dt;
    bool legendary = firstPrizeLegendary();
    // Reached once per opening, because the check at the top returns on the frames after it.
    if (chestTimer <= 0) {
        setShown(chestButtons[2], true);
        setShown(tierTexts[legendary ? 1 : 0], true);
        for (auto* w : wayOut) setShown(w, true);
    }
    if (chestTimer < shakeTime) {
        if (!shake) {
            shake = true;
            SoundMaker::play(Sound::chestBop);
        }
        // Each shake turns the chest at shakeSpeed, against the shake's sign, until its angle is
        // used up; a finished shake sets the chest exactly to minus the sum of the shakes so far.
        if (shakeInd < int(shakes.size()) && wholeChest) {
            const float remaining = shakes[size_t(shakeInd)];
            const float sign = remaining < 0 ? 1.f : -1.f;
            const float delta = sign * shakeSpeed * dt;
            eng::Vec3 angles = wholeChest->transform().localEulerAngles();
            angles.z += delta;
            shakes[size_t(shakeInd)] += delta;
            const float remainingAfter = shakes[size_t(shakeInd)];
            // The remaining angle has reached or crossed zero. A long frame may overshoot, which
            // the exact angle below corrects. For startShakes 10, -20 the chest turns to -10, then
            // by 20 the other way to 10.
            if (remaining < 0 ? remainingAfter >= 0 : remainingAfter <= 0) {
                ++shakeInd;
                float sum = std::accumulate(startShakes.begin(), startShakes.begin() + shakeInd, 0.f);
                angles.z = 0 - sum;
            }
            wholeChest->transform().setLocalEulerAngles(angles);
        }
    }
    // The sprite comparison makes this happen once per opening; closeChest() arms it again by
    // restoring closedSprite.
    if (chestTimer < openTime && chestImage1 && chestImage1->sprite != openSprite1) {
        chestImage1->sprite = openSprite1;
        if (chestImage2) chestImage2->sprite = openSprite2;
        SoundMaker::play(legendary ? Sound::ChestOpenLegendary : Sound::ChestOpenNormal);
    }
    if (chestTimer < itemShowTime) {
        // A premium chest's three prizes rise each at its own speed; a single prize at showSpeeds[1].
        for (size_t i = 0; i < pickedItems.size(); ++i) {
            const int prizeIndex = pickedItems[i];
            if (prizeIndex < 0 || prizeIndex >= int(items.size())) continue;
            // A single prize has i = 0 but takes entry 1, the same speed as the tier texts, so the
            // two rise together.
            const size_t speedIndex = premium ? i : 1;
            if (speedIndex >= showSpeeds.size()) continue;
            eng::GameObject* o = items[size_t(prizeIndex)].gameObject;
            setPositionOf(o, positionOf(o) + showSpeeds[speedIndex] * dt);
        }
        if (showSpeeds.size() > 1)
            for (auto* t : tierTexts) setPositionOf(t, positionOf(t) + showSpeeds[1] * dt);
    }
}
