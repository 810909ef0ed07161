// Every price and payout on screen is the amount the wallet is charged or paid.
#include "economy/prices.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "city/city_test_support.h"
#include "city/second_district.h"
#include "economy/item.h"
#include "economy/shop.h"
#include "economy/shop_item.h"
#include "support/scene_json.h"

namespace {

// The number in a text ("Earned: 60", "+5", "... get 5 of them.").
int amountIn(const std::string& text) {
    // All digits in the text are joined into one number, so a text must hold a single amount: "+5"
    // gives 5, but "3 of 10" would give 310. A minus sign is dropped too, which is why the result
    // is compared with the size of a change and not with the change itself.
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // A text without digits gives -1, which no absolute change can equal.
    return digits.empty() ? -1 : std::stoi(digits);
}

class Prices : public citytest::CityFixture {
protected:
    std::string textOf(const std::string& name) {
        eng::GameObject* o = engine->scene().findAny(name);
        auto* t = o ? o->getComponent<eng::Text>() : nullptr;
        return t ? t->text() : "(no text " + name + ")";
    }
    eng::GameObject* object(const std::string& name) { return engine->scene().findAny(name); }
};

// Each offer is booted, opened, read and accepted in turn. The texts and the balance are compared
// with the same expected number, so a price that differs in only one of the two places fails.
TEST_F(Prices, WhatAnOfferSaysIsWhatTheWalletChanges) {
    // The prices set with the scene.
    const nlohmann::json scene = shippedSceneJson();
    ASSERT_FALSE(scene.is_discarded());
    const int removeCost = scene["city"]["removeCost"];
    const int chestPrice = scene["economy"]["chests"][0]["price"];
    // Taken by place in the list, while buySkin1 finds its card by number, so the second skin of
    // the scene has to be number 1.
    const int skinPrice = scene["economy"]["skins"][1]["price"];

    using Step = std::function<void()>;
    // The inner lambda copies ops because the argument is gone by the time the step runs.
    auto pressing = [this](std::vector<std::string> ops) -> Step {
        return [this, ops] {
            for (const auto& op : ops) press(op);
        };
    };
    // The sale row expects 12 * kCoinsPerFloor from this run, one floor fewer than the 13 passed
    // here.
    Step endRun13 = [this] { endRun(13); };
    Step openDistrict = [this] { secondDistrict().openCityDialog(); };
    // Lot 1 is filled before the run ends, so that placing the new building there meets an
    // occupied lot and brings up the paid replacement.
    Step openReplace = [this] {
        City city{};
        city[1] = citytest::makeBuilding(1, 0, 4);
        bootWith(city);
        endRun(3);
        press("buyBuilding");
        tapLot(1);
    };
    // Page 3 holds the items of type 2, since page 0 is the skins, so the name passed in must
    // start with "item2_".
    auto openItem = [this](std::string name) -> Step {
        return [this, name] {
            press("openShopPanel");
            shop().openPanel(3);
            step(2);
            object(name)->getComponent<item>()->itemButton->click();
        };
    };
    Step watchDiamondsAd = [this] {
        press("ShowRewardedAdCoins");
        watchAd();
    };
    Step buySkin1 = [this] { object("skinCard1")->getComponent<shopItem>()->button->click(); };

    struct Offer {
        const char* name;
        Step open;                       // shows the offer
        std::vector<std::string> shown;  // the texts that say its amount
        Step take;                       // accepts it
        const char* key;                 // the balance it changes
        // Negative for a price, positive for a payout.
        int change;                      // what accepting it should add to the balance
    };
    const Offer offers[] = {
        {"sale", endRun13, {"earnedText"}, pressing({"sellBuilding"}), keys::money, 12 * kCoinsPerFloor},
        {"district",
         openDistrict,
         {"newCityBuyLabel"},
         pressing({"BuyCitySpace"}),
         keys::diamonds,
         -kDistrictPrice},
        {"replacement",
         openReplace,
         {"replacePayLabel"},
         pressing({"RemoveBuilding"}),
         keys::diamonds,
         -removeCost},
        {"item",
         openItem("item2_1"),
         {"itemStatusText2_1", "costText"},
         pressing({"Unlock"}),
         keys::diamonds,
         -kItemPrice},
        {"legendary item",
         openItem("item2_4"),
         {"itemStatusText2_4", "costText"},
         pressing({"Unlock"}),
         keys::diamonds,
         -kLegendaryItemPrice},
        {"diamonds ad",
         pressing({"openShopPanel", "openDiamondsPanel"}),
         {"diamondsAdLabel", "diamondsText"},
         watchDiamondsAd,
         keys::diamonds,
         kAdDiamonds},
        {"chest",
         pressing({"openChestPanel"}),
         {"chestButton0_0PriceText"},
         pressing({"open"}),
         keys::money,
         -chestPrice},
        {"skin", pressing({"openShopPanel"}), {"skinOfferRow1Text"}, buySkin1, keys::money, -skinPrice},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.name);
        boot();
        o.open();
        step(2);
        for (const std::string& name : o.shown) EXPECT_EQ(amountIn(textOf(name)), std::abs(o.change)) << name;
        // The balance has to be read after this write, or the top-up itself would count as part of
        // the change.
        if (o.change < 0) store().setInt(o.key, 100000);  // enough for any price
        const int before = store().getInt(o.key);
        o.take();
        step(2);
        EXPECT_EQ(store().getInt(o.key) - before, o.change);
    }
}

}  // namespace
