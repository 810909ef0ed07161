// The postcard: a round share button at the city view's top right, below the diamonds, and
// the overlay of every postcard (the logo, the tallest building's height and the date in the
// game's white lettering with the ink outline) on a hidden object of its own.
#include "content/build_postcard.h"

#include "city/city_sharing.h"
#include "city/city_sky.h"
#include "city/city_view.h"
#include "city/postcard_overlay.h"
#include "content/art/postcard_art.h"
#include "content/ui_factory.h"
#include "content/ui_style.h"

namespace content {

namespace {

void shareButton(const art::UiArt& ui) {
    if (!cityView().cityPanel) return;
    static const eng::TexturePtr shareIcon = art::makeShareIcon();
    roundButton(cityView().cityPanel, "shareCityButton", at({1, 1}, {-60, -230}, {160, 160}, {1, 1}), ui,
                art::UiArt::kGreen, shareIcon, "shareCity");
}

// Pieces that are drawn only into postcards: kept off every canvas, on a hidden object.
void overlay(eng::Scene& s, const GameAssets& a) {
    eng::GameObject* root = s.create("postcardOverlay");
    auto* o = root->addComponent<PostcardOverlay>();
    o->logo = root->addComponent<eng::Image>();
    o->logo->sprite = whole(a.run.logo);
    o->logo->preserveAspect = true;
    eng::GameObject* height = s.create("postcardHeight", root);
    o->height = height->addComponent<eng::Text>();
    o->height->fontSize = 64;
    o->height->outlineWidth = 6;
    eng::GameObject* date = s.create("postcardDate", root);
    o->date = date->addComponent<eng::Text>();
    o->date->fontSize = 46;
    o->date->color = kCream;
    for (eng::Text* t : {o->height, o->date}) {
        t->align = eng::Text::HAlign::Right;
        t->outline = kInk;
    }
    root->setActive(false);
    citySharing().postcard = o;
}

}  // namespace

void buildPostcard(eng::Scene& s, const GameAssets& a) {
    shareButton(a.ui);
    overlay(s, a);
    if (eng::GameObject* sky = s.findAny("citySky")) citySharing().citySky = sky->getComponent<CitySky>();
}

}  // namespace content
