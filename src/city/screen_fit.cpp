#include "run/player_manager.h"

namespace {
struct Fit {
    float d1, d2, D;
    bool wide, narrow;  // outside the calibrated range: hold the nearer reference
    float of(float a, float b) const { return wide ? a : narrow ? b : (d1 * a + d2 * b) / D; }
    eng::Vec3 of(eng::Vec3 a, eng::Vec3 b) const {
        if (wide) return a;
        if (narrow) return b;
        return {of(a.x, b.x), of(a.y, b.y), of(a.z, b.z)};
    }
};
}  // namespace

void PlayerManager::SetCameraSize() {
    res = eng::Screen::height > 0 ? float(eng::Screen::width) / float(eng::Screen::height) : aRes;
    Fit f{res - bRes, aRes - res, aRes - bRes, res > aRes, res < bRes};
    if (eng::Camera* cam = eng::Camera::main()) {
        cam->orthographicSize = f.of(aCamSize, bCamSize);
        eng::Vec3 p = cam->transform().position();
        cam->transform().setPosition({p.x, f.of(aCamPos, bCamPos), p.z});
    }
    maxYPosition = f.of(aMaxYPos, bMaxYPos);
    zoomOutSpeed = f.of(aZoomSpeed, bZoomSpeed);
    cityCameraPos = f.of(aCityCameraPos, bCityCameraPos);
    cityCameraSize = f.of(aCityCameraSize, bCityCameraSize);
    if (heightMeter) {
        eng::Vec3 lp = heightMeter->transform().localPosition();
        heightMeter->transform().setLocalPosition({f.of(aHeightMeterPos, bHeightMeterPos), lp.y, lp.z});
    }
}
