/*
 * Builds small interface pieces for the economy screens under a parent object the caller gives,
 * and adds the components that animate them. Except for the icon lookup, which only reads the
 * run's pictures, the functions create or extend scene objects.
 */
#include "content/economy_parts.h"

#include <algorithm>

#include "economy/coin_animator.h"
#include "effects/spin.h"
#include "effects/tilt_image.h"
#include "platform/font.h"

namespace content {

eng::Text* iconAmount(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      const eng::TexturePtr& tex, const std::string& amount, float size, eng::Image** iconOut,
                      const std::string& widest) {
    // At size 50 the icon is 62.5 wide and the gap 10, so a text 100 wide makes a row of 172.5,
    // centred on `pos`.
    float iconSize = size * 1.25f, gap = size * 0.2f;
    auto font = eng::defaultFont();
    // With no font the width is a guess from the byte count: four bytes at size 50 give 120.
    float textW =
        font ? font->measure(widest.empty() ? amount : widest, size) : size * float(amount.size()) * 0.6f;
    float total = iconSize + gap + textW;
    eng::GameObject* row = uiObject(parent, name, at({0.5f, 0.5f}, pos, {total, size * 1.5f}));
    auto* img = icon(row, name + "Icon", at({0, 0.5f}, {0, 0}, {iconSize, iconSize}, {0, 0.5f}), tex);
    if (iconOut) *iconOut = img;
    // The box is two font sizes wider than the measured text, giving longer amounts room without
    // moving the icon.
    auto* t =
        label(row, name + "Text",
              at({0, 0.5f}, {iconSize + gap, 0}, {textW + size * 2, size * 1.4f}, {0, 0.5f}), amount, size);
    t->align = eng::Text::HAlign::Left;
    t->shrinkToFit = false;
    return t;
}

eng::Image* rays(eng::GameObject* parent, const std::string& name, const Place& p, const art::UiArt& ui,
                 float speed) {
    eng::GameObject* o = uiObject(parent, name, p);
    auto* img = o->addComponent<TiltImage>();
    img->sprite = whole(ui.lightRays);
    img->raycastTarget = false;
    o->addComponent<Spin>()->speed = speed;
    return img;
}

void spinningCoin(eng::Image* coin, const EconomyValues& ev, const art::UiArt& ui) {
    auto* spin = coin->gameObject()->addComponent<coinAnimator>();
    spin->skinImage = coin;
    spin->animFrames = ev.coinFrames;
    // Makes one sprite per switch time, and one even for an empty list; the modulo starts the
    // pictures over when the times outnumber them.
    for (size_t f = 0; f < std::max<size_t>(ev.coinFrames.size(), 1); ++f)
        spin->sprites.push_back(whole(ui.icons.coinSpin[f % ui.icons.coinSpin.size()]));
}

eng::TexturePtr itemIcon(const GameAssets& a, const std::string& id) {
    const RunPictures::Item* it = a.run.item(id);
    return it ? it->icon : nullptr;
}

}  // namespace content
