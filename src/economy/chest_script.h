#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/ui.h"

// One prize of a chest's table.
struct chestItem {
    eng::GameObject* gameObject = nullptr;  // its picture in the chest panel, hidden but while won
    int ind = 0;                            // item number; its state is "shop" + ind
    float probability = 0;                  // base weight
    bool legendary = false;
};

// A chest bought with coins and opened in the chest panel: it shakes, opens and the
// prize (three different ones for a premium chest) rises out of it.
//
// Positions of panel objects are in screen pixels for UI objects (their anchored position
// times the canvas scale) and in world units otherwise; `showSpeeds` are in the same units
// per second, and entry 1 is scaled by the screen height / 2400 at set-up.
class chestScript : public eng::Behaviour<chestScript> {
public:
    eng::GameObject* wholeChest = nullptr;
    eng::Image* chestImage1 = nullptr;  // behind the prizes
    eng::Image* chestImage2 = nullptr;  // in front of them
    eng::SpritePtr closedSprite, openSprite1, openSprite2;
    float animTime = 0, shakeTime = 0, openTime = 0, itemShowTime = 0;
    std::vector<chestItem> items;
    bool premium = false;
    float usedProbability = 1;
    std::vector<float> startShakes;  // degrees, signed
    float shakeSpeed = 0;            // degrees per second
    std::vector<eng::Vec3> showSpeeds;
    // [0] open (no unopened chest counted), [1] open an unopened chest, [2] after an opening.
    std::array<eng::GameObject*, 3> chestButtons{};
    int chestPrice = 0;
    eng::GameObject* chestPanel = nullptr;
    eng::Text* chestNumText = nullptr;
    std::array<eng::GameObject*, 2> tierTexts{};  // [0] an ordinary first prize, [1] a legendary one
    // The panel's ways out (its close button and the tabs): held back while an opening runs,
    // so that what was paid for is always seen to the end.
    std::vector<eng::GameObject*> wayOut;

    // Working state.
    float chestTimer = 0;
    std::vector<int> pickedItems;  // indexes into items of this opening's prizes (1 or 3), or none
    std::vector<eng::Vec3> startPositions;
    std::vector<float> itemProbScales;
    std::vector<float> shakes;
    int shakeInd = 0;
    bool shake = false;
    eng::Vec3 startTextPos;

    bool ticks() const override { return true; }
    void start() override;
    void update() override;

    void openChestPanel();
    /// Refused while an opening runs.
    void closeChestPanel();
    /// An opening is running: shaking, opening or its prizes rising.
    bool opening() const { return chestTimer > 0; }
    void open();
    void openChest();
    void closeChest();
    void setProbabilities();
    int getRandomItem();

    // The first index whose cumulative weight reaches r, or -1 (uses itemProbScales).
    int pickIndex(float r) const;
    // Fills `slots` slots with different draws, redrawing slot 0, 1, 2, 0, ... in turn
    // until all hold different entries. After maxDraws draws the remaining duplicates are
    // replaced by the first unused entries of positive weight. Empty (-1) draws are redrawn.
    static std::vector<int> drawDifferent(int slots, const std::function<int()>& draw, int maxDraws,
                                          const std::vector<float>& weights);
    // Prizes that can be drawn now (positive weight with the current item states).
    int drawablePrizes();
    bool firstPrizeLegendary() const;

    static eng::Vec3 positionOf(eng::GameObject* o);
    static void setPositionOf(eng::GameObject* o, eng::Vec3 p);

private:
    void writeChestCount(int count);
    std::vector<float> weights() const;
};
