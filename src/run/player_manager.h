#pragma once
// The game controller: the component that owns every part of the game's state (one header
// a feature, below) and runs the frame step that drives the run.
#include "audio/menus.h"
#include "city/city_buildings.h"
#include "city/city_sharing.h"
#include "city/city_view.h"
#include "city/lots.h"
#include "city/screen_fit.h"
#include "city/second_district.h"
#include "economy/items_and_quests.h"
#include "economy/shop.h"
#include "economy/skins.h"
#include "economy/wallet.h"
#include "platform/component.h"
#include "run/beam_walk.h"
#include "run/continue_and_replay.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/last_cut.h"
#include "run/perfect_streak.h"
#include "run/run_pause.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"

// The game controller and hub: a component on the hero's object, so its transform, its 2D
// body and its collisions are the hero's. It is made of parts, one a feature, each declared
// in a header of its own with its fields and the operations of that feature; the controller
// owns them all and runs the start-up and the frame step across them. Code that needs one
// feature includes that part's header and reaches it through its accessor (`beamWalk()`,
// `wallet()`...), so a change to one feature recompiles that feature.
//
// Reading the field comments: what the field means and its unit, then who writes it in
// brackets. "(scene)" is set once when the scene is built (src/content) and only read
// afterwards; any other name is the operation or step that writes it, "off:" the ones that
// clear it. Lengths and positions are in world units (100 pixels of art) unless the comment
// says otherwise; "per tick" is per 0.017 s of frame time, the pace walking and rising are
// tuned to; "per frame" is per frame, whatever its length.
class PlayerManager : public eng::Behaviour<PlayerManager>,
                      public RunPhase,
                      public BeamWalk,
                      public LastCut,
                      public FirstMoveHint,
                      public RunTower,
                      public PerfectStreak,
                      public FallAndGameOver,
                      public ContinueAndReplay,
                      public RunPause,
                      public SkyTraffic,
                      public HeightReadout,
                      public Menus,
                      public CityBuildings,
                      public CityView,
                      public Lots,
                      public SecondDistrict,
                      public CitySharing,
                      public ScreenFit,
                      public Wallet,
                      public Skins,
                      public ItemsAndQuests,
                      public Shop {
public:
    /// The one controller of the scene, set in awake; the parts' accessors reach it here.
    static PlayerManager* instance;

    bool ticks() const override { return true; }
    void awake() override;
    /// Start-up: reads the stored flags, fits the camera, takes the start snapshot, rebuilds
    /// the saved city, grants the first-run balances, applies the skin and writes the texts.
    void start() override;
    /// The frame step: the pause on the app's return, the "Perfect!" timer, the walk, the
    /// resume tap, the city animations; then, unless a full-screen panel holds the run
    /// (ui/modal_stack.h) or nothing runs, the sky drift and either the run view (falling,
    /// fall test, cut, rise, row snap) or the city view's controls.
    void update() override;
    void onDestroy() override;
    /// The hero's body touched a collider: the object named "ground" ends a fall.
    void onCollisionEnter2D(eng::GameObject* other) override;
};
