// Every operation that a control of the scene can be bound to, by name, with the argument
// it takes; and every object that code finds by name. The start-up check
// (platform/wiring_check.h) holds the built scene against both.
#include "audio/menus.h"
#include "audio/sound_maker.h"
#include "city/city_sharing.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/second_district.h"
#include "content/build_parts.h"
#include "content/scene_builder.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/wallet.h"
#include "effects/cut_haptics.h"
#include "platform/bindings.h"
#include "platform/scene.h"
#include "platform/wiring_check.h"
#include "run/continue_and_replay.h"
#include "run/events.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/hero.h"
#include "run/player_manager.h"
#include "run/run_pause.h"
#include "run/run_phase.h"

namespace content {

namespace {
using eng::Bindings;

// The controller's part that holds an operation (the controller is made of its parts).
template <class Part>
Part& partOf() {
    return *PlayerManager::instance;
}

// An operation of one of the controller's parts, called on the scene's controller (a press
// between scenes does nothing).
template <class Part>
void pm(const std::string& name, void (Part::*op)()) {
    Bindings::add(name, [op] {
        if (controllerPresent()) (partOf<Part>().*op)();
    });
}
template <class Part>
void pmInt(const std::string& name, void (Part::*op)(int)) {
    Bindings::addInt(name, [op](int a) {
        if (controllerPresent()) (partOf<Part>().*op)(a);
    });
}
template <class Part>
void pmBool(const std::string& name, void (Part::*op)(bool)) {
    Bindings::addBool(name, [op](bool a) {
        if (controllerPresent()) (partOf<Part>().*op)(a);
    });
}
void sound(const std::string& name, void (SoundMaker::*op)()) {
    Bindings::add(name, [op] {
        if (SoundMaker::instance) (SoundMaker::instance->*op)();
    });
}

// Objects that code finds by name where they are used, rather than being handed them.
void expectLookups() {
    // Must match the name EventsReplayLevel passes to find() below; if the object is missing, that
    // operation does nothing.
    eng::expectObject("Events", "operation EventsReplayLevel");
    // build_economy.cpp's chestAt, for the chest operations (its kChestNames).
    eng::expectObject("ordinaryChest", "operations openChestPanel, open and closeChestPanel");
    // Both chest names repeat kChestNames, so a rename has to be made in both places; otherwise
    // chestAt returns null and the chest operations have no chest to act on.
    eng::expectObject("premiumChest", "operations openChestPanel, open and closeChestPanel");
    // build_ui.cpp hands the sound menu's switches to the sound maker it finds.
    eng::expectObject("SoundMaker", "the sound menu's build");
}
}  // namespace

void registerBindings() {
    pm("startGame", &RunPhase::startGame);
    pm("resumeGame", &RunPause::resumeGame);
    pm("swapMetrics", &HeightReadout::swapMetrics);
    pm("saveTovik", &ContinueAndReplay::saveTovik);
    pm("declineContinue", &FallAndGameOver::declineContinue);
    pm("ReplayLevel", &ContinueAndReplay::ReplayLevel);
    pm("openSoundMenu", &Menus::openSoundMenu);
    pm("closeSoundMenu", &Menus::closeSoundMenu);
    pm("openCityView", &CityView::openCityView);
    pm("closeCityView", &CityView::closeCityView);
    pm("sellBuilding", &Lots::sellBuilding);
    pm("buyBuilding", &Lots::buyBuilding);
    pm("closeDialog", &Lots::closeDialog);
    pmBool("RemoveBuilding", &Lots::RemoveBuilding);
    pm("openCityDialog", &SecondDistrict::openCityDialog);
    pm("closeCityDialog", &SecondDistrict::closeCityDialog);
    pm("BuyCitySpace", &SecondDistrict::BuyCitySpace);
    pm("shareCity", &CitySharing::shareCity);
    pm("saveCityFile", &CitySharing::saveCityFile);
    pm("loadCityFile", &CitySharing::loadCityFile);
    pm("replaceCity", &CitySharing::replaceCity);
    pm("closeImportDialog", &CitySharing::closeImportDialog);
    pm("addCoins", &Wallet::addCoins);
    pm("addDiamonds", &Wallet::addDiamonds);
    pm("openDiamondsPanel", &Wallet::openDiamondsPanel);
    pm("closeDiamondsPanel", &Wallet::closeDiamondsPanel);
    pm("Unlock", &ItemsAndQuests::Unlock);
    pm("closeItemDialog", &ItemsAndQuests::closeItemDialog);
    pm("closeQuestDialogs", &ItemsAndQuests::closeQuestDialogs);
    pmInt("openRewardPanel", &ItemsAndQuests::openRewardPanel);
    pmInt("closeRewardPanel", &ItemsAndQuests::closeRewardPanel);
    pm("openShopPanel", &Shop::openShopPanel);
    pmBool("closeShopPanel", &Shop::closeShopPanel);
    pmInt("openPanel", &Shop::openPanel);
    pm("SwitchBackground", &Shop::SwitchBackground);
    pm("SwitchBuildings", &Shop::SwitchBuildings);
    sound("muteMusic", &SoundMaker::muteMusic);
    sound("muteAllSoundEffects", &SoundMaker::muteAllSoundEffects);
    sound("muteClickSound", &SoundMaker::muteClickSound);
    sound("playClickSound", &SoundMaker::playClickSound);
    Bindings::add("muteHaptics", [] {
        if (CutHaptics::instance) CutHaptics::instance->muteHaptics();
    });
    sound("playMoneySound", &SoundMaker::playMoneySound);
    Bindings::add("EventsReplayLevel", [] {
        if (eng::Scene* s = eng::Scene::current())
            if (eng::GameObject* o = s->find("Events"))
                if (auto* e = o->getComponent<Events>()) e->ReplayLevel();
    });
    registerCityBindings();
    registerEconomyBindings();
    registerAdBindings();
    expectLookups();
}

}  // namespace content
