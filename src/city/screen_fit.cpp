// The screen fit: framing values calibrated on two reference screens and interpolated by
// this screen's aspect ratio; and what holds on every screen besides: the ruler keeps to the
// view's left edge, and the city view never looks past the city's left end.
#include "city/screen_fit.h"

#include <algorithm>

#include "effects/meter_scroll.h"
#include "platform/camera.h"

namespace {
// (weightA * a + weightB * b) / span gives a on reference a's screen and b on reference b's.
struct Fit {
    float weightA, weightB, span;
    bool wide, narrow;  // outside the calibrated range: hold the nearer reference
    float of(float a, float b) const { return wide ? a : narrow ? b : (weightA * a + weightB * b) / span; }
    // A point is interpolated per component and held as a whole.
    eng::Vec3 of(eng::Vec3 a, eng::Vec3 b) const {
        if (wide) return a;
        if (narrow) return b;
        return {of(a.x, b.x), of(a.y, b.y), of(a.z, b.z)};
    }
};
}  // namespace

void ScreenFit::SetCameraSize() {
    res = eng::Screen::height > 0 ? float(eng::Screen::width) / float(eng::Screen::height) : aRes;
    const Fit f{res - bRes, aRes - res, aRes - bRes, res > aRes, res < bRes};
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->orthographicSize = f.of(aCamSize, bCamSize);
        const eng::Vec3 camPos = cam->transform().position();
        cam->transform().setPosition({camPos.x, f.of(aCamPos, bCamPos), camPos.z});
    }
    maxYPosition = f.of(aMaxYPos, bMaxYPos);
    screenFit().zoomOutSpeed = f.of(aZoomSpeed, bZoomSpeed);
    cityCameraPos = f.of(aCityCameraPos, bCityCameraPos);
    cityCameraSize = f.of(aCityCameraSize, bCityCameraSize);
    // A screen wider than reference a sees more beside the city's start than a does: the
    // view starts just inside the city's left end then.
    constexpr float kInside = 0.1f;
    cityCameraPos.x = std::max(cityCameraPos.x, cityLeftEnd + kInside + cityCameraSize * res);
    if (heightMeter) {
        const eng::Vec3 meterLocal = heightMeter->transform().localPosition();
        heightMeter->transform().setLocalPosition(
            {f.of(aHeightMeterPos, bHeightMeterPos), meterLocal.y, meterLocal.z});
        // The ruler stands as far in from the view's left edge as it does on the references,
        // wherever that edge goes.
        if (auto* scroll = heightMeter->getComponent<MeterScroll>())
            scroll->edgeGap = f.of(aHeightMeterPos + aCamSize * aRes, bHeightMeterPos + bCamSize * bRes);
    }
}
