/*
 * Scales a fixed layout to the picture's width and emits whichever pieces are set.
 */
#include "city/postcard_overlay.h"

#include "platform/ui.h"

void PostcardOverlay::draw(eng::DrawList& out, int width, const std::string& heightLine,
                           const std::string& dateLine) {
    // A picture 540 wide gives k = 0.5, putting the logo at (20, 18), 220 by 102.
    const float k = float(width) / kDesignWidth;
    auto px = [k](float x, float y, float w, float h) { return eng::Rect{x * k, y * k, w * k, h * k}; };
    if (logo) logo->emitUI(out, px(40, 36, 440, 204), k);
    if (height) {
        height->setText(heightLine);
        height->emitUI(out, px(500, 62, 540, 96), k);
    }
    if (date) {
        date->setText(dateLine);
        date->emitUI(out, px(500, 160, 540, 64), k);
    }
}
