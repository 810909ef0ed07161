// Every operation that a control of the scene can be bound to, by name, with the argument
// it takes; and every object that code finds by name. The start-up check
// (platform/wiring_check.h) holds the built scene against both.
#include "audio/sound_maker.h"
#include "content/build_parts.h"
#include "content/scene_builder.h"
#include "effects/cut_haptics.h"
#include "platform/bindings.h"
#include "platform/scene.h"
#include "platform/wiring_check.h"
#include "run/events.h"
#include "run/player_manager.h"

namespace content {

namespace {
using eng::Bindings;

void pm(const std::string& name, void (PlayerManager::*op)()) {
    Bindings::add(name, [op] {
        if (PlayerManager::instance) (PlayerManager::instance->*op)();
    });
}
void pmInt(const std::string& name, void (PlayerManager::*op)(int)) {
    Bindings::addInt(name, [op](int a) {
        if (PlayerManager::instance) (PlayerManager::instance->*op)(a);
    });
}
void pmBool(const std::string& name, void (PlayerManager::*op)(bool)) {
    Bindings::addBool(name, [op](bool a) {
        if (PlayerManager::instance) (PlayerManager::instance->*op)(a);
    });
}
void sound(const std::string& name, void (SoundMaker::*op)()) {
    Bindings::add(name, [op] {
        if (SoundMaker::instance) (SoundMaker::instance->*op)();
    });
}

// Objects that code finds by name where they are used, rather than being handed them.
void expectLookups() {
    eng::expectObject("Events", "operation EventsReplayLevel");
    // build_economy.cpp's chestAt, for the chest operations (its kChestNames).
    eng::expectObject("ordinaryChest", "operations openChestPanel, open and closeChestPanel");
    eng::expectObject("premiumChest", "operations openChestPanel, open and closeChestPanel");
    // build_ui.cpp hands the sound menu's switches to the sound maker it finds.
    eng::expectObject("SoundMaker", "the sound menu's build");
}
}  // namespace

void registerBindings() {
    pm("startGame", &PlayerManager::startGame);
    pm("resumeGame", &PlayerManager::resumeGame);
    pm("swapMetrics", &PlayerManager::swapMetrics);
    pm("saveTovik", &PlayerManager::saveTovik);
    pm("declineContinue", &PlayerManager::declineContinue);
    pm("ReplayLevel", &PlayerManager::ReplayLevel);
    pm("openSoundMenu", &PlayerManager::openSoundMenu);
    pm("closeSoundMenu", &PlayerManager::closeSoundMenu);
    pm("openCityView", &PlayerManager::openCityView);
    pm("closeCityView", &PlayerManager::closeCityView);
    pm("sellBuilding", &PlayerManager::sellBuilding);
    pm("buyBuilding", &PlayerManager::buyBuilding);
    pm("closeDialog", &PlayerManager::closeDialog);
    pmBool("RemoveBuilding", &PlayerManager::RemoveBuilding);
    pm("openCityDialog", &PlayerManager::openCityDialog);
    pm("closeCityDialog", &PlayerManager::closeCityDialog);
    pm("BuyCitySpace", &PlayerManager::BuyCitySpace);
    pm("shareCity", &PlayerManager::shareCity);
    pm("saveCityFile", &PlayerManager::saveCityFile);
    pm("loadCityFile", &PlayerManager::loadCityFile);
    pm("replaceCity", &PlayerManager::replaceCity);
    pm("closeImportDialog", &PlayerManager::closeImportDialog);
    pm("addCoins", &PlayerManager::addCoins);
    pm("addDiamonds", &PlayerManager::addDiamonds);
    pm("openDiamondsPanel", &PlayerManager::openDiamondsPanel);
    pm("closeDiamondsPanel", &PlayerManager::closeDiamondsPanel);
    pm("Unlock", &PlayerManager::Unlock);
    pm("closeItemDialog", &PlayerManager::closeItemDialog);
    pm("closeQuestDialogs", &PlayerManager::closeQuestDialogs);
    pmInt("openRewardPanel", &PlayerManager::openRewardPanel);
    pmInt("closeRewardPanel", &PlayerManager::closeRewardPanel);
    pm("openShopPanel", &PlayerManager::openShopPanel);
    pmBool("closeShopPanel", &PlayerManager::closeShopPanel);
    pmInt("openPanel", &PlayerManager::openPanel);
    pm("SwitchBackground", &PlayerManager::SwitchBackground);
    pm("SwitchBuildings", &PlayerManager::SwitchBuildings);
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
