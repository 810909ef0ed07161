/*
 * Turns a scene file into a SceneValues and finds where asset files lie on disk. Loading parses
 * the JSON, checks the build stamp, then lets one JsonReader fetch the fields and gather the
 * errors, which come back joined into a single text. Checks on how values relate follow only after
 * a clean read. The path search stands apart from loading and touches nothing but the file system.
 */
#include "content/scene_values.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/scene_stamp.h"

namespace content {

// Fills `v` field by field without stopping at a bad one, so one start can report several
// mistakes. After a false return `v` may be partly filled and must not be used.
bool readSceneValues(JsonReader& in, SceneValues& v) {
    auto& r = v.run;
    r.speed = in.num("run.speed");
    r.floorHeight = in.num("run.floorHeight");
    r.upVector = in.vec3("run.upVector");
    r.startMetalPos = in.num("run.startMetalPos");
    r.leftBoundary = in.num("run.leftBoundary");
    r.rightBoundary = in.num("run.rightBoundary");
    r.heroStartX = in.num("run.heroStartX");
    r.firstMovePos = in.num("run.firstMovePos");
    r.drillOffset = in.num("run.drillOffset");
    r.endOffset = in.num("run.endOffset");
    r.perfectCriteria = in.num("run.perfectCriteria");
    r.increse = in.num("run.increse");
    r.saveIncrese = in.num("run.saveIncrese");
    r.startPerfectTimer = in.num("run.startPerfectTimer");
    r.startFallingCounter = in.num("run.startFallingCounter");
    r.offerSeconds = in.num("run.offerSeconds");
    r.offerTimeScale = in.num("run.offerTimeScale");
    r.countMode = in.boolean("run.countMode");
    r.blockTextures = in.integer("run.blockTextures");
    r.pieceFallingSpeed = in.vec3("run.fallingPiece.fallingSpeed");
    r.pieceRotatingSpeed = in.vec3("run.fallingPiece.rotatingSpeed");
    r.pieceTime = in.num("run.fallingPiece.time");
    r.groundY = in.num("run.groundY");
    r.rewardGoals = in.ints("run.rewardGoals", 4);
    r.deathsGoal = in.integer("run.deathsGoal");

    auto& s = v.sky;
    s.planePositions = in.nums("sky.planePositions");
    s.zeppelingPositions = in.nums("sky.zeppelingPositions");
    s.planeStart = in.vec2("sky.planeStart");
    s.zeppelinStart = in.vec2("sky.zeppelinStart");
    s.planeSpeed = in.vec3("sky.planeSpeed");
    s.zeppelinSpeed = in.vec3("sky.zeppelinSpeed");
    s.parkX = in.num("sky.parkX");

    auto& f = v.fit;
    f.aRes = in.num("screenFit.aRes");
    f.bRes = in.num("screenFit.bRes");
    f.aCamSize = in.num("screenFit.aCamSize");
    f.bCamSize = in.num("screenFit.bCamSize");
    f.aCamPos = in.num("screenFit.aCamPos");
    f.bCamPos = in.num("screenFit.bCamPos");
    f.aMaxYPos = in.num("screenFit.aMaxYPos");
    f.bMaxYPos = in.num("screenFit.bMaxYPos");
    f.aZoomSpeed = in.num("screenFit.aZoomSpeed");
    f.bZoomSpeed = in.num("screenFit.bZoomSpeed");
    f.aCityCameraPos = in.vec3("screenFit.aCityCameraPos");
    f.bCityCameraPos = in.vec3("screenFit.bCityCameraPos");
    f.aCityCameraSize = in.num("screenFit.aCityCameraSize");
    f.bCityCameraSize = in.num("screenFit.bCityCameraSize");
    f.aHeightMeterPos = in.num("screenFit.aHeightMeterPos");
    f.bHeightMeterPos = in.num("screenFit.bHeightMeterPos");

    v.sound.musicLoop = in.boolean("sound.musicLoop");
    v.sound.musicPlayOnAwake = in.boolean("sound.musicPlayOnAwake");
    v.sound.musicVolume = in.num("sound.musicVolume");

    v.adsTest = in.boolean("ads.test");
    // The city and economy readers share `in`, so an error of theirs also makes the result false
    // and skips the checks below.
    readCityValues(in, v.city);
    readEconomyValues(in, v.economy);

    // Values that would break the game's assumptions.
    if (in.ok()) {
        // These checks judge values against limits and each other, so they wait until every field
        // was read; a field that failed would only add misleading messages. They are independent,
        // and several can fail in one pass.
        if (r.blockTextures < 1) in.fail("run.blockTextures", "needs at least one block texture");
        if (!(r.leftBoundary < r.rightBoundary))
            in.fail("run.leftBoundary", "must be left of run.rightBoundary");
        if (!(f.aRes > f.bRes)) in.fail("screenFit.aRes", "must be above screenFit.bRes");
        // Equality is allowed and gives a `fallAt` of 0 below; this rule keeps that distance from
        // going negative.
        if (r.endOffset < r.drillOffset) in.fail("run.endOffset", "must be at or ahead of run.drillOffset");
        if (r.speed <= 0) in.fail("run.speed", "must be above 0");
        // The perfect zone: the drill nearer than perfectCriteria to the beam's end, and not
        // so near that the end point has passed it (the hero falls there).
        const float fallAt = r.endOffset - r.drillOffset;
        // The perfect gaps run from `fallAt` up to, but not including, perfectCriteria. With
        // endOffset 1.5 and drillOffset 1.25, `fallAt` is 0.25, so a criteria of 0.5 leaves room
        // while 0.25 leaves none and fails.
        if (!(r.perfectCriteria > fallAt))
            in.fail("run.perfectCriteria",
                    "must be above run.endOffset - run.drillOffset (no cut could be perfect)");
        // The first-move hint holds the hero with his drill inside that zone.
        const float hintGap = r.rightBoundary - (r.firstMovePos + r.drillOffset);
        // Continuing those numbers with rightBoundary 5: firstMovePos 3.375 puts the drill at
        // 4.625, a gap of 0.375, which passes. 3.625 leaves 0.125, below `fallAt`, and fails.
        // Changing any of the five values involved can trip this check.
        if (!(hintGap >= fallAt && hintGap < r.perfectCriteria))
            in.fail("run.firstMovePos", "must stop the drill inside the perfect zone at the right end");
        if (r.floorHeight <= 0) in.fail("run.floorHeight", "must be above 0");
        if (!(r.offerSeconds >= 2.5f))
            in.fail("run.offerSeconds", "must give the player at least 2.5 s to decide");
        if (!(r.offerTimeScale > 0 && r.offerTimeScale <= 1))
            in.fail("run.offerTimeScale", "must lie in (0, 1]");
        if (r.upVector.y <= 0) in.fail("run.upVector", "must point up");
    }
    return in.ok();
}

// On failure `error` holds the reason, from the first stage that failed: parsing, stamp or values.
bool loadSceneValues(const std::string& path, SceneValues& out, std::string& error) {
    nlohmann::json root;
    if (!loadJsonFile(path, root, error)) return false;
    // Only a scene of this program's build; its values are told by the file they came from.
    std::string source;
    // Runs before any field is read, so a scene of another build gives one clear message and not a
    // list of field errors. It also fills `source`, which the reader below needs.
    if (!checkSceneStamp(root, path, thisBuild(), source, error)) return false;
    JsonReader in(root, source);
    if (!readSceneValues(in, out)) {
        error = joinErrors(in.errors());
        return false;
    }
    return true;
}

// The first base under which `relative` exists wins, so the order of the list matters: a copy
// beside the program hides the one in the source tree.
std::string assetPath(const std::string& relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> bases;
    // This link names the running executable on Linux. If it can't be read, the two bases next to
    // the program are left out and the search goes on.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        bases.push_back(exe.parent_path());
        // Also covers a program in a subfolder: for /b/bin/game, "assets/scene.json" is tried
        // under /b/bin and then under /b.
        bases.push_back(exe.parent_path().parent_path());
    }
    bases.push_back(TOVIK_SOURCE_DIR);
    bases.push_back(fs::current_path(ec));
    for (auto& b : bases) {
        fs::path p = b / relative;
        // With `ec`, a path that can't be examined counts as not found and does not throw, so the
        // next base gets its turn.
        if (fs::exists(p, ec)) return p.string();
    }
    // Nothing was found: the source tree's path is returned anyway, so a result does not prove
    // that the file exists, and the caller must handle a failed open.
    return (fs::path(TOVIK_SOURCE_DIR) / relative).string();
}

}  // namespace content
