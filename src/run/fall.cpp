// The end of a run: the fall off the beam, the continue offer, the spin and zoom-out while
// falling, and the game over with its rewards, building, earnings and high score.
#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/city_buildings.h"
#include "city/screen_fit.h"
#include "economy/item.h"
#include "economy/prices.h"
#include "economy/skins.h"
#include "platform/ad_network.h"
#include "platform/camera.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/fall_and_game_over.h"
#include "run/height_readout.h"
#include "run/height_text.h"
#include "run/hero.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "saved/keys.h"
#include "ui/shown.h"

bool FallAndGameOver::gameOverPanelShown() const { return isShown(gameOverPanel); }

bool FallAndGameOver::fallTest() {
    BeamWalk& beam = beamWalk();
    const float endX = beam.end->transform().position().x;
    if (!(endX < beam.leftBoundary->transform().position().x ||
          endX > beam.rightBoundary->transform().position().x))
        return false;
    SoundMaker::play(Sound::falling);
    if (SoundMaker::instance) SoundMaker::instance->resetSound();
    lastPos = heroPosition().y;
    lastScale = hero().transform().localScale();
    if (eng::Camera* cam = eng::Camera::main()) {
        lastCamPos = cam->transform().position();
        lastCamSize = cam->orthographicSize;
    }
    // The continue is offered once per run, to a run above half the best or of at least 30 floors.
    int best = eng::store().getInt(keys::highScore);
    const bool offer =
        !runPhase().saved && (runTower().countNumber > best / 2 || runTower().countNumber >= 30);
    if (offer) setShown(fallPanel, true);
    runPhase().isFalling = true;
    if (beam.rb) beam.rb->gravityScale = 1;
    fallCounter = startFallingCounter;
    // The offer waits its time while the fall runs slowly.
    offerTimeLeft = offer ? offerSeconds : 0;
    adHoldsFall = false;
    fallPace = 1;
    fallVelocity = {0, 0};
    setFallPace(fallTimeScale());
    return true;
}

float FallAndGameOver::fallTimeScale() const {
    if (!runPhase().isFalling) return 1;
    if (adHoldsFall) return 0;
    return offerTimeLeft > 0 ? offerTimeScale : 1;
}

// The hero's body follows the fall's pace: its gravity by the square of the pace and its
// velocity by the pace, as a film run slower; at pace 0 it stands and its velocity is kept.
void FallAndGameOver::setFallPace(float pace) {
    BeamWalk& beam = beamWalk();
    if (!beam.rb) {
        fallPace = pace;
        return;
    }
    if (fallPace > 0) fallVelocity = {beam.rb->velocity.x / fallPace, beam.rb->velocity.y / fallPace};
    fallPace = pace;
    beam.rb->gravityScale = pace * pace;
    beam.rb->velocity = {fallVelocity.x * pace, fallVelocity.y * pace};
}

void FallAndGameOver::offerStep() {
    // From the Continue press the ad shows at once; until it is over the fall stands still,
    // and its answer (the reward, or nothing) arrives before the first frame after it.
    if (isShown(fallPanel) && eng::ads::MobileAds::overlayShown())
        adHoldsFall = true;
    else if (adHoldsFall && !eng::ads::MobileAds::overlayShown())
        adHoldsFall = false;
    if (!adHoldsFall && offerTimeLeft > 0) {
        offerTimeLeft -= eng::Time::deltaTime();
        if (offerTimeLeft <= 0) {
            offerTimeLeft = 0;
            setShown(fallPanel, false);
        }
    }
    if (!isShown(fallPanel)) offerTimeLeft = 0;
    if (fallTimeScale() != fallPace) setFallPace(fallTimeScale());
}

void FallAndGameOver::declineContinue() {
    if (runPhase().isFalling && !runPhase().built && !adHoldsFall) GameOver();
}

void FallAndGameOver::fallingStep() {
    RunPhase& run = runPhase();
    offerStep();
    const float pace = fallTimeScale();
    if (fallCounter > 0) {
        fallCounter -= eng::Time::deltaTime() * pace;
        if (fallCounter <= 0 && !run.built) {
            // GameOver itself marks the run as built, so a second path cannot run it again.
            GameOver();
        }
    }
    // Zoom out until the ground shows; this goes on after the game is over.
    if (groundSprite && !groundSprite->isVisible())
        if (eng::Camera* cam = eng::Camera::main())
            cam->orthographicSize += screenFit().zoomOutSpeed * (run.built ? 1 : pace);
    if (gameOverPanelShown()) return;
    // Spin a degree per frame: clockwise after walking right, anticlockwise after walking left.
    eng::Vec3 angles = hero().transform().localEulerAngles();
    angles.z += (run.myBool ? -1.f : 1.f) * pace;
    hero().transform().setLocalEulerAngles(angles);
}

void FallAndGameOver::GameOver() {
    RunTower& tower = runTower();
    if (runPhase().built) return;
    runPhase().built = true;
    auto& st = eng::store();
    SoundMaker::play(Sound::fall);
    SoundMaker::stop(Sound::falling);
    st.setInt(keys::deathsN, st.getInt(keys::deathsN) + 1);
    // The height goals, then the deaths goal; each is rewarded once per install, and the
    // panels open when the next run is prepared.
    rewardsList.clear();
    for (int i = 0; i < 4; ++i) {
        if (i >= int(rewardGoals.size())) break;
        if (st.getInt(keys::heightGoals[i]) == 0 && tower.countNumber >= rewardGoals[size_t(i)]) {
            st.setInt(keys::heightGoals[i], 1);
            if (i < int(rewardItems.size()) && rewardItems[size_t(i)]) rewardItems[size_t(i)]->Unlock();
            rewardsList.push_back(i);
        }
    }
    if (st.getInt(keys::zombie) == 0 && st.getInt(keys::deathsN) >= deathsGoal) {
        st.setInt(keys::zombie, 1);
        for (size_t i = 4; i < 7 && i < rewardItems.size(); ++i)
            if (rewardItems[i]) rewardItems[i]->Unlock();
        rewardsList.push_back(4);
    }
    setShown(gameOverPanel, true);
    setShown(fallPanel, false);
    offerTimeLeft = 0;
    if (fallPace != 1) setFallPace(1);
    if (skins().animator) skins().animator->setEnabled(false);
    // The beam he fell from is the top floor of the run's building.
    beamWalk().writeFloor();
    cityBuildings().BuildABuilding(nullptr, false, -1);
    if (earnedText)
        earnedText->setText("Earned: " + std::to_string(int64_t(tower.countNumber) * kCoinsPerFloor));
    setShown(newHighscore, false);
    if (tower.countNumber > st.getInt(keys::highScore)) {
        st.setInt(keys::highScore, tower.countNumber);
        setShown(newHighscore, true);
        for (auto* t : heightReadout().highscoreTexts)
            if (t) t->setText(highscoreText(tower.countNumber));
    }
}
