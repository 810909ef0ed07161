#pragma once
// The game controller's part for the city view and its camera. Its operations are defined in
// city/city_view.cpp. The controller (run/player_manager.h) owns it; code that needs it includes this header
// and reaches it through cityView().
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"

struct CityView {
    eng::GameObject* cityPanel = nullptr;  // the city view's panel; the view is open while it shows (scene)
    eng::GameObject* downBtn = nullptr;    // arrow: shows while the camera is above its start (scene)
    eng::GameObject* upBtn = nullptr;      // arrow: shows while topVisible is false (scene)
    eng::GameObject* leftBtn = nullptr;    // arrow: shows while the camera is right of its start (scene)
    eng::GameObject* rightBtn = nullptr;   // arrow: shows until the city's right end is in sight (scene)
    eng::SpriteRenderer* right = nullptr;  // the city's right end; the right arrow hides once seen (scene)
    bool topVisible = false;               // the space above the highest roof is on screen (cityStep)
    eng::Vec3 normalCameraPos;             // camera position when the view opened (openCityView)
    float normalCameraSize = 0;            // camera view size when the view opened (openCityView)
    eng::Color cityBackgroundColor;        // camera background of the city view (scene)
    eng::Color normalColor;                // camera background when the view opened (openCityView)

    /// The city view is open (its panel shows).
    bool cityPanelShown() const;
    /// Moves the camera to the city, switches the background and shows the city panel.
    void openCityView();
    /// Puts the camera back, or starts the next run once the run's building was placed.
    void closeCityView();
    /// While the city view is open: the arrows' visibility and the rise and sink speeding up.
    void cityStep();
};

/// The controller's CityView (a controller must be in the scene).
CityView& cityView();
