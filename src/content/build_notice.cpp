// The notice: a cream rounded card across the top of the screen, under the wallet counters,
// with the message in ink, drawn over every other screen (the ad's too) while eng::Notice
// has something to say. It takes no taps: the game goes on beneath it.
#include "content/build_notice.h"

#include "content/ui_factory.h"
#include "content/ui_style.h"
#include "platform/notice.h"
#include "platform/ui.h"

namespace content {

namespace {
constexpr int kOverEverything = 2000;  // the ad overlay's canvas is 1000
constexpr float kTextSize = 48;        // three lines of about 30 characters fit the card
}  // namespace

void buildNotice(eng::Scene& s, const GameAssets& a) {
    eng::GameObject* root = s.create("noticeCanvas");
    root->addComponent<eng::Canvas>()->sortingOrder = kOverEverything;
    root->addComponent<eng::RectTransform>();
    auto* notice = root->addComponent<eng::Notice>();
    // 70 px inside the sides, 200 px below the top: clear of the edges and the counters.
    auto* card = uiImage(root, "noticeCard", at({0.5f, 1}, {0, -200}, {940, 290}, {0.5f, 1}),
                         sliced(a.ui.panel, art::UiArt::kPanelBorder));
    eng::Text* text =
        label(card->gameObject(), "noticeText", inset(60, 44, 60, 40), "", kTextSize, kInk, kNone);
    text->wrap = true;
    notice->card = card->gameObject();
    notice->text = text;
    notice->fading = {card, text};
}

}  // namespace content
