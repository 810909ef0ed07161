#include "audio/sound_maker.h"
#include "run/player_manager.h"

void PlayerManager::skyDriftStep() {
    if (plane && plane->transform().position().x > -150) plane->transform().translate(-planeSpeed);
    if (zeppelin && zeppelin->transform().position().x > -150) zeppelin->transform().translate(-zeppelinSpeed);
}

void PlayerManager::skyTriggerStep() {
    float y = heroPosition().y;
    if (plane && planesN < int(planePositions.size()) && y > planePositions[size_t(planesN)]) {
        float z = plane->transform().position().z;
        plane->transform().setPosition({planeStart.x, planePositions[size_t(planesN)] + planeStart.y, z});
        if (planeRenderer && planeSprites.size() >= 2) planeRenderer->setSprite(planeSprites[size_t(planesN % 2)]);
        ++planesN;
        SoundMaker::play(Sound::Plane);
    }
    if (zeppelin && zeppelinN < int(zeppelingPositions.size()) && y > zeppelingPositions[size_t(zeppelinN)]) {
        float z = zeppelin->transform().position().z;
        zeppelin->transform().setPosition(
            {zeppelinStart.x, zeppelingPositions[size_t(zeppelinN)] + zeppelinStart.y, z});
        if (zeppelinRenderer && zeppelinSprites.size() >= 2)
            zeppelinRenderer->setSprite(zeppelinSprites[size_t(zeppelinN % 2)]);
        ++zeppelinN;
    }
}
