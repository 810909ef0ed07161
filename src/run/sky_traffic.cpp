// The aeroplane and the zeppelin that cross the sky as the tower passes set heights.
#include "run/sky_traffic.h"

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "run/hero.h"

// A craft at or below x -150 stays parked there until skyTriggerStep puts it back at its start x.
// The speed is subtracted, so a positive x moves it towards -x.
void SkyTraffic::skyDriftStep() {
    if (plane && plane->transform().position().x > -150) plane->transform().translate(-planeSpeed);
    if (zeppelin && zeppelin->transform().position().x > -150)
        zeppelin->transform().translate(-zeppelinSpeed);
}

void SkyTraffic::skyTriggerStep() {
    // At most one trigger per craft and frame; the sprites alternate.
    const float heroY = heroPosition().y;
    // planesN counts the heights passed and is also the index of the next one, so its range check
    // must come before the subscript. With heights 10 and 20 and the hero at 25, this frame takes
    // 10 and the next takes 20, starting the path again.
    if (plane && planesN < int(planePositions.size()) && heroY > planePositions[size_t(planesN)]) {
        // Only x and y are reset; z keeps the craft's drawing depth.
        const float depth = plane->transform().position().z;
        plane->transform().setPosition({planeStart.x, planePositions[size_t(planesN)] + planeStart.y, depth});
        // Picked before the count goes up: the first flight gets sprite 0, the second sprite 1,
        // the third 0 again.
        if (planeRenderer && planeSprites.size() >= 2)
            planeRenderer->setSprite(planeSprites[size_t(planesN % 2)]);
        ++planesN;
        SoundMaker::play(Sound::Plane);
    }
    if (zeppelin && zeppelinN < int(zeppelingPositions.size()) &&
        heroY > zeppelingPositions[size_t(zeppelinN)]) {
        const float depth = zeppelin->transform().position().z;
        zeppelin->transform().setPosition(
            {zeppelinStart.x, zeppelingPositions[size_t(zeppelinN)] + zeppelinStart.y, depth});
        if (zeppelinRenderer && zeppelinSprites.size() >= 2)
            zeppelinRenderer->setSprite(zeppelinSprites[size_t(zeppelinN % 2)]);
        ++zeppelinN;
    }
}
