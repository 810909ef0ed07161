#pragma once
// The game's fixed prices and payouts, in coins or diamonds. The texts that show them are
// made from these same numbers, so a button says what the wallet is charged or paid. (The
// prices set with the scene, of the skins, the chests and a replacement, are scene values in
// assets/scene.json, likewise used for both.)

// Selling the run's building pays this many coins per floor.
constexpr int kCoinsPerFloor = 5;
// The second district of the city, bought once, in diamonds.
constexpr int kDistrictPrice = 50;
// Unlocking an item with diamonds.
constexpr int kItemPrice = 10;
constexpr int kLegendaryItemPrice = 30;
constexpr int itemPrice(bool legendary) { return legendary ? kLegendaryItemPrice : kItemPrice; }
// The diamonds that the rewarded diamonds ad (and the diamonds control) pays.
constexpr int kAdDiamonds = 5;
