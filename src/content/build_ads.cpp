// The rewarded-ad manager: one for the life of the app, kept across scene reloads.
#include "ads/ads_script.h"
#include "content/ads_settings.h"
#include "content/build_parts.h"
#include "content/scene_builder.h"
#include "platform/bindings.h"
#include "platform/scene.h"

namespace content {

// Sets up the one ad manager and the operations that show its ads. buildAds runs with each scene
// build but creates the object only when none with the component is there; the bindings reach it
// through its static instance.
void buildAds(eng::Scene& s, const SceneValues& v, const AdsSettings& settings) {
    // A surviving manager keeps the ids, keyword and test flag it was built with; the values
    // passed now are not applied.
    for (eng::GameObject* o : s.findAll("AdsScript"))
        if (o->getComponent<AdsScript>()) return;  // it survived the reload
    eng::GameObject* obj = s.create("AdsScript");
    auto* ads = obj->addComponent<AdsScript>();
    // Filled by position, so keep this order.
    ads->unitIds = {settings.saveTovik, settings.replaceBuilding, settings.coins, settings.skin};
    ads->testUnitId = settings.testUnit;
    ads->keyword = settings.keyword;
    ads->test = v.adsTest;
}

void registerAdBindings() {
    auto bind = [](const char* name, void (AdsScript::*show)()) {
        eng::Bindings::add(name, [show] {
            if (AdsScript::instance) (AdsScript::instance->*show)();
        });
    };
    bind("ShowRewardedAdSaveTovik", &AdsScript::ShowRewardedAdSaveTovik);
    bind("ShowRewardedAdReplaceBuilding", &AdsScript::ShowRewardedAdReplaceBuilding);
    bind("ShowRewardedAdCoins", &AdsScript::ShowRewardedAdCoins);
    bind("ShowRewardedAdSkin", &AdsScript::ShowRewardedAdSkin);
}

}  // namespace content
