#pragma once
#include <string>
#include <vector>

#include "content/city_values.h"
#include "content/economy_values.h"
#include "content/json_reader.h"
#include "platform/math.h"

namespace content {

// Every tunable value of the scene, read from assets/scene.json.
struct SceneValues {
    struct Run {
        float speed, floorHeight, startMetalPos, leftBoundary, rightBoundary, heroStartX, firstMovePos;
        float drillOffset, endOffset, perfectCriteria, increse, saveIncrese, startPerfectTimer;
        float startFallingCounter, groundY;
        float offerSeconds, offerTimeScale;  // the continue offer's wait and the fall's pace meanwhile
        eng::Vec3 upVector;
        bool countMode;
        int blockTextures;
        eng::Vec3 pieceFallingSpeed, pieceRotatingSpeed;
        float pieceTime;
        std::vector<int> rewardGoals;
        int deathsGoal;
    } run{};
    struct Sky {
        std::vector<float> planePositions, zeppelingPositions;
        eng::Vec2 planeStart, zeppelinStart;
        eng::Vec3 planeSpeed, zeppelinSpeed;
        float parkX;
    } sky{};
    struct ScreenFit {
        float aRes, bRes, aCamSize, bCamSize, aCamPos, bCamPos, aMaxYPos, bMaxYPos, aZoomSpeed, bZoomSpeed;
        eng::Vec3 aCityCameraPos, bCityCameraPos;
        float aCityCameraSize, bCityCameraSize, aHeightMeterPos, bHeightMeterPos;
    } fit{};
    struct SoundValues {
        bool musicLoop, musicPlayOnAwake;
        float musicVolume;
    } sound{};
    CityValues city;
    EconomyValues economy;
    bool adsTest = false;  // every ad slot uses the test unit
};

// Reads and checks the values; false with one message per bad field.
bool readSceneValues(JsonReader& in, SceneValues& out);
// Loads a file (the build's stamped copy of assets/scene.json): a scene stamped by another
// build, or by none, is refused (scene_stamp.h); errors about its values name the source
// file and the field.
bool loadSceneValues(const std::string& path, SceneValues& out, std::string& error);
// Where assets/ is: next to the executable, the source tree, or the working directory.
std::string assetPath(const std::string& relative);

}  // namespace content
