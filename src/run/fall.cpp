#include "audio/sound_maker.h"
#include "economy/item.h"
#include "economy/prices.h"
#include "platform/key_value_store.h"
#include "platform/time.h"
#include "run/height_text.h"
#include "run/player_manager.h"
#include "saved/keys.h"

bool PlayerManager::fallTest() {
    float ex = end->transform().position().x;
    if (!(ex < leftBoundary->transform().position().x || ex > rightBoundary->transform().position().x))
        return false;
    SoundMaker::play(Sound::falling);
    if (SoundMaker::instance) SoundMaker::instance->resetSound();
    lastPos = heroPosition().y;
    lastScale = transform().localScale();
    if (eng::Camera* cam = eng::Camera::main()) {
        lastCamPos = cam->transform().position();
        lastCamSize = cam->orthographicSize;
    }
    int best = eng::store().getInt(keys::highScore);
    if (!saved && (countNumber > best / 2 || countNumber >= 30)) setShown(fallPanel, true);
    isFalling = true;
    if (rb) rb->gravityScale = 1;
    fallCounter = startFallingCounter;
    return true;
}

void PlayerManager::fallingStep() {
    if (fallCounter > 0) {
        fallCounter -= eng::Time::deltaTime();
        if (fallCounter <= 0 && !built) {
            // GameOver itself marks the run as built, so a second path cannot run it again.
            GameOver();
        }
    }
    if (groundSprite && !groundSprite->isVisible())
        if (eng::Camera* cam = eng::Camera::main()) cam->orthographicSize += zoomOutSpeed;
    if (gameOverPanelShown()) return;
    eng::Vec3 e = transform().localEulerAngles();
    e.z += myBool ? -1.f : 1.f;
    transform().setLocalEulerAngles(e);
}

void PlayerManager::onCollisionEnter2D(eng::GameObject* other) {
    if (other && other->name() == "ground" && !built && isFalling) GameOver();
}

void PlayerManager::GameOver() {
    if (built) return;
    built = true;
    auto& st = eng::store();
    SoundMaker::play(Sound::fall);
    SoundMaker::stop(Sound::falling);
    st.setInt(keys::deathsN, st.getInt(keys::deathsN) + 1);
    rewardsList.clear();
    for (int i = 0; i < 4; ++i) {
        if (i >= int(rewardGoals.size())) break;
        if (st.getInt(keys::heightGoals[i]) == 0 && countNumber >= rewardGoals[size_t(i)]) {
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
    if (animator) animator->setEnabled(false);
    writeFloor();
    BuildABuilding(nullptr, false, -1);
    if (earnedText) earnedText->setText("Earned: " + std::to_string(int64_t(countNumber) * kCoinsPerFloor));
    setShown(newHighscore, false);
    if (countNumber > st.getInt(keys::highScore)) {
        st.setInt(keys::highScore, countNumber);
        setShown(newHighscore, true);
        for (auto* t : highscoreTexts)
            if (t) t->setText(highscoreText(*this, countNumber));
    }
}
