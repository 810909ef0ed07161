// Every operation that a control of the scene can be bound to, by name.
#include "audio/sound_maker.h"
#include "content/build_parts.h"
#include "content/scene_builder.h"
#include "platform/bindings.h"
#include "platform/scene.h"
#include "run/events.h"
#include "run/player_manager.h"

namespace content {

namespace {
using eng::Bindings;

void pm(const std::string& name, void (PlayerManager::*op)()) {
    Bindings::add(name, [op](std::optional<int>) {
        if (PlayerManager::instance) (PlayerManager::instance->*op)();
    });
}
void pmInt(const std::string& name, void (PlayerManager::*op)(int)) {
    Bindings::add(name, [op](std::optional<int> a) {
        if (PlayerManager::instance) (PlayerManager::instance->*op)(a.value_or(0));
    });
}
void pmBool(const std::string& name, void (PlayerManager::*op)(bool)) {
    Bindings::add(name, [op](std::optional<int> a) {
        if (PlayerManager::instance) (PlayerManager::instance->*op)(a.value_or(0) != 0);
    });
}
void sound(const std::string& name, void (SoundMaker::*op)()) {
    Bindings::add(name, [op](std::optional<int>) {
        if (SoundMaker::instance) (SoundMaker::instance->*op)();
    });
}
}  // namespace

void registerBindings() {
    pm("startGame", &PlayerManager::startGame);
    pm("swapMetrics", &PlayerManager::swapMetrics);
    pm("saveTovik", &PlayerManager::saveTovik);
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
    sound("playMoneySound", &SoundMaker::playMoneySound);
    Bindings::add("EventsReplayLevel", [](std::optional<int>) {
        if (eng::Scene* s = eng::Scene::current())
            if (eng::GameObject* o = s->find("Events"))
                if (auto* e = o->getComponent<Events>()) e->ReplayLevel();
    });
    registerCityBindings();
    registerEconomyBindings();
    registerAdBindings();
}

}  // namespace content
