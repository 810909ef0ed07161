#include "economy/chest_script.h"

#include <algorithm>
#include <numeric>

#include "audio/sound_maker.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace {
int itemState(int ind) { return eng::store().getInt(keys::itemState(ind)); }
constexpr int kMaxPremiumDraws = 1000;
}  // namespace

eng::Vec3 chestScript::positionOf(eng::GameObject* o) {
    if (!o) return {};
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        float k = eng::Canvas::scaleFactor();
        return {rt->anchoredPosition.x * k, rt->anchoredPosition.y * k, 0};
    }
    return o->transform().position();
}

void chestScript::setPositionOf(eng::GameObject* o, eng::Vec3 p) {
    if (!o) return;
    if (auto* rt = o->getComponent<eng::RectTransform>()) {
        float k = eng::Canvas::scaleFactor();
        if (k > 0) rt->anchoredPosition = {p.x / k, p.y / k};
        return;
    }
    o->transform().setPosition(p);
}

void chestScript::start() {
    itemProbScales.assign(items.size(), 0.f);
    setProbabilities();
    setShown(chestPanel, false);
    startTextPos = positionOf(tierTexts[0]);
    if (showSpeeds.size() > 1) showSpeeds[1] = showSpeeds[1] * (float(eng::Screen::height) / 2400.f);
}

std::vector<float> chestScript::weights() const {
    std::vector<float> w;
    w.reserve(items.size());
    for (const auto& it : items)
        w.push_back(it.probability * (itemState(it.ind) >= 1 ? usedProbability : 1.f));
    return w;
}

void chestScript::setProbabilities() {
    std::vector<float> w = weights();
    itemProbScales.resize(items.size());
    float sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        sum += w[i];
        itemProbScales[i] = sum;
    }
}

int chestScript::pickIndex(float r) const {
    for (size_t i = 0; i < itemProbScales.size(); ++i)
        if (r <= itemProbScales[i]) return int(i);
    return -1;
}

int chestScript::getRandomItem() {
    itemProbScales.assign(items.size(), 0.f);
    setProbabilities();
    float total = itemProbScales.empty() ? 0.f : itemProbScales.back();
    return pickIndex(eng::Random::range(0.f, total));
}

int chestScript::drawablePrizes() {
    std::vector<float> w = weights();
    return int(std::count_if(w.begin(), w.end(), [](float x) { return x > 0; }));
}

std::vector<int> chestScript::drawDifferent(int slots, const std::function<int()>& draw, int maxDraws,
                                            const std::vector<float>& weights) {
    std::vector<int> picked(size_t(std::max(slots, 0)), -1);
    auto allDifferent = [&] {
        for (size_t i = 0; i < picked.size(); ++i) {
            if (picked[i] < 0) return false;
            for (size_t j = 0; j < i; ++j)
                if (picked[j] == picked[i]) return false;
        }
        return true;
    };
    int s = 0, draws = 0;
    while (!allDifferent()) {
        if (draws >= maxDraws) {
            // Weights so uneven that the draw keeps repeating itself: settle the duplicates
            // with the first entries of positive weight that are not taken yet.
            eng::logLine("chest: no three different prizes after " + std::to_string(draws) +
                         " draws; the remaining slots take the first free prizes");
            for (size_t i = 0; i < picked.size(); ++i) {
                bool dup = picked[i] < 0;
                for (size_t j = 0; j < i && !dup; ++j) dup = picked[j] == picked[i];
                if (!dup) continue;
                picked[i] = -1;
                for (size_t k = 0; k < weights.size(); ++k)
                    if (weights[k] > 0 && std::find(picked.begin(), picked.end(), int(k)) == picked.end()) {
                        picked[i] = int(k);
                        break;
                    }
            }
            break;
        }
        picked[size_t(s)] = draw();
        ++draws;
        s = (s + 1) % slots;
    }
    return picked;
}

bool chestScript::firstPrizeLegendary() const {
    if (pickedItems.empty() || pickedItems[0] < 0 || pickedItems[0] >= int(items.size())) return false;
    return items[size_t(pickedItems[0])].legendary;
}

void chestScript::writeChestCount(int count) {
    if (!chestNumText) return;
    chestNumText->setText(count >= 1 ? "You have " + std::to_string(count) + " unopened chests" : "");
}

void chestScript::openChestPanel() {
    chestTimer = 0;
    if (wholeChest) wholeChest->transform().setLocalEulerAngles({0, 0, 0});
    closeChest();
    setShown(tierTexts[0], false);
    setShown(tierTexts[1], false);
    int count = eng::store().getInt(keys::chest1);
    writeChestCount(count);
    setShown(chestPanel, true);
    for (auto* b : chestButtons) setShown(b, false);
    setShown(chestButtons[count != 0 ? 1 : 0], true);
    if (PlayerManager::instance) PlayerManager::instance->hideButtons();
    SoundMaker::play(Sound::click);
}

void chestScript::closeChestPanel() {
    setShown(chestPanel, false);
    if (PlayerManager::instance) PlayerManager::instance->RevealButtons();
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
    shake = false;
    for (auto* t : tierTexts) setPositionOf(t, startTextPos);
    int count = st.getInt(keys::chest1);
    if (count >= 1) {
        st.setInt(keys::chest1, count - 1);
        writeChestCount(count - 1);
    }
    openChest();
    for (auto* b : chestButtons) setShown(b, false);
}

void chestScript::openChest() {
    shakes = startShakes;
    shakeInd = 0;
    closeChest();
    if (premium) {
        pickedItems = drawDifferent(
            3, [this] { return getRandomItem(); }, kMaxPremiumDraws, weights());
    } else {
        pickedItems = {getRandomItem()};
        if (pickedItems[0] < 0) eng::logLine("chest: the draw found no prize");
    }
    startPositions.assign(pickedItems.size(), eng::Vec3{});
    chestTimer = animTime;
    for (size_t i = 0; i < pickedItems.size(); ++i) {
        int k = pickedItems[i];
        if (k < 0 || k >= int(items.size())) continue;
        chestItem& prize = items[size_t(k)];
        setShown(prize.gameObject, true);
        startPositions[i] = positionOf(prize.gameObject);
        if (itemState(prize.ind) == 0) {
            eng::store().setInt(keys::itemState(prize.ind), 1);
            setProbabilities();
        }
    }
    if (PlayerManager::instance) PlayerManager::instance->changeMoney(-chestPrice);
}

void chestScript::closeChest() {
    if (chestImage1) chestImage1->sprite = closedSprite;
    if (chestImage2) chestImage2->sprite = closedSprite;
    for (size_t i = 0; i < pickedItems.size(); ++i) {
        int k = pickedItems[i];
        if (k < 0 || k >= int(items.size())) continue;
        eng::GameObject* o = items[size_t(k)].gameObject;
        setShown(o, false);
        if (i < startPositions.size()) setPositionOf(o, startPositions[i]);
    }
    pickedItems.clear();
    startPositions.clear();
}

void chestScript::update() {
    if (chestTimer <= 0) return;
    float dt = eng::Time::deltaTime();
    chestTimer -= dt;
    bool legendary = firstPrizeLegendary();
    if (chestTimer <= 0) {
        setShown(chestButtons[2], true);
        setShown(tierTexts[legendary ? 1 : 0], true);
    }
    if (chestTimer < shakeTime) {
        if (!shake) {
            shake = true;
            SoundMaker::play(Sound::chestBop);
        }
        if (shakeInd < int(shakes.size()) && wholeChest) {
            float v = shakes[size_t(shakeInd)];
            float d = v < 0 ? 1.f : -1.f;
            float delta = d * shakeSpeed * dt;
            eng::Vec3 e = wholeChest->transform().localEulerAngles();
            e.z += delta;
            shakes[size_t(shakeInd)] += delta;
            float left = shakes[size_t(shakeInd)];
            if (v < 0 ? left >= 0 : left <= 0) {
                ++shakeInd;
                float sum = std::accumulate(startShakes.begin(), startShakes.begin() + shakeInd, 0.f);
                e.z = 0 - sum;
            }
            wholeChest->transform().setLocalEulerAngles(e);
        }
    }
    if (chestTimer < openTime && chestImage1 && chestImage1->sprite != openSprite1) {
        chestImage1->sprite = openSprite1;
        if (chestImage2) chestImage2->sprite = openSprite2;
        SoundMaker::play(legendary ? Sound::ChestOpenLegendary : Sound::ChestOpenNormal);
    }
    if (chestTimer < itemShowTime) {
        for (size_t i = 0; i < pickedItems.size(); ++i) {
            int k = pickedItems[i];
            if (k < 0 || k >= int(items.size())) continue;
            size_t speed = premium ? i : 1;
            if (speed >= showSpeeds.size()) continue;
            eng::GameObject* o = items[size_t(k)].gameObject;
            setPositionOf(o, positionOf(o) + showSpeeds[speed] * dt);
        }
        if (showSpeeds.size() > 1)
            for (auto* t : tierTexts) setPositionOf(t, positionOf(t) + showSpeeds[1] * dt);
    }
}
