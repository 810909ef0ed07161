#pragma once
// The game controller's part for the fit of every camera framing to the screen. Its operations are defined in
// city/screen_fit.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header
// and reaches it through screenFit().
#include "platform/game_object.h"
#include "platform/math.h"

struct ScreenFit {
    // Calibrated on two reference screens, a (the wider) and b: at start-up every value is
    // interpolated between its pair by the screen's aspect ratio, held outside the range.
    float aRes = 0;                          // reference a's aspect ratio, width / height (scene)
    float bRes = 0;                          // reference b's aspect ratio, below aRes (scene)
    float aCamSize = 0;                      // camera view size on a (scene)
    float bCamSize = 0;                      // ... on b (scene)
    float aCamPos = 0;                       // camera y on a (scene)
    float bCamPos = 0;                       // ... on b (scene)
    float aMaxYPos = 0;                      // maxYPosition on a (scene)
    float bMaxYPos = 0;                      // ... on b (scene)
    float aZoomSpeed = 0;                    // zoomOutSpeed on a (scene)
    float bZoomSpeed = 0;                    // ... on b (scene)
    eng::Vec3 aCityCameraPos;                // cityCameraPos on a (scene)
    eng::Vec3 bCityCameraPos;                // ... on b (scene)
    float aCityCameraSize = 0;               // cityCameraSize on a (scene)
    float bCityCameraSize = 0;               // ... on b (scene)
    float aHeightMeterPos = 0;               // height meter's local x on a (scene)
    float bHeightMeterPos = 0;               // ... on b (scene)
    float res = 0;                           // this screen's aspect ratio, width / height (SetCameraSize)
    eng::GameObject* heightMeter = nullptr;  // the height scale at the screen's side (scene)
    eng::Vec3 cityCameraPos;                 // where the city view's camera starts (SetCameraSize)
    float cityCameraSize = 0;                // the city view's camera view size (SetCameraSize)
    float zoomOutSpeed = 0;     // camera view growth per frame of the fall's zoom-out (SetCameraSize)
    float maxYPosition = 0;     // hero's y below which the camera rises at half pace (SetCameraSize)
    float cityLeftEnd = -1e9f;  // x where the city starts; its view looks no further left (scene)

    /// Fits the camera, maxYPosition, zoomOutSpeed, the city camera and the height meter to
    /// the screen.
    void SetCameraSize();
};

/// The controller's ScreenFit (a controller must be in the scene).
ScreenFit& screenFit();
