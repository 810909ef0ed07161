// The core of play: the hero's walk along the beam, the cut, the rise of a new floor and
// the floor records the run's building is later drawn from.
#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "audio/sound_maker.h"
#include "city/screen_fit.h"
#include "economy/items_and_quests.h"
#include "platform/camera.h"
#include "platform/expect.h"
#include "platform/key_value_store.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "run/beam_walk.h"
#include "run/fall_and_game_over.h"
#include "run/first_move_hint.h"
#include "run/height_readout.h"
#include "run/height_text.h"
#include "run/hero.h"
#include "run/last_cut.h"
#include "run/perfect_streak.h"
#include "run/run_phase.h"
#include "run/run_tower.h"
#include "run/sky_traffic.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace {
float xOf(const eng::GameObject* o) { return o->transform().position().x; }
void setX(eng::GameObject* o, float x) {
    eng::Vec3 p = o->transform().position();
    o->transform().setPosition({x, p.y, p.z});
}
}  // namespace

void BeamWalk::walkStep() {
    FirstMoveHint& hint = firstMoveHint();
    eng::Vec3 heroPos = heroPosition();
    speedMultiplyer = heroPos.y < targetHeight ? 0.3f : 1.0f;
    if (hint.firstMove && hint.firstMovePos && heroPos.x >= xOf(hint.firstMovePos)) {
        if (!isShown(hint.firstMoveText)) setShown(hint.firstMoveText, true);
        return;
    }
    float step = speedMultiplyer * speed * eng::Time::deltaTime() / BeamWalk::kMotionTick;
    // A falling hero drifts at the fall's pace (slowly while the continue offer waits).
    if (runPhase().isFalling) step *= fallAndGameOver().fallTimeScale();
    // The hint holds him exactly at its mark, whatever the frame time, so the drill stands in
    // the perfect zone.
    if (hint.firstMove && hint.firstMovePos && runPhase().myBool)
        step = std::min(step, xOf(hint.firstMovePos) - heroPos.x);
    // The art faces -x: walking towards +x mirrors it.
    eng::Vec3 scale = hero().transform().localScale();
    if (runPhase().myBool) {
        heroPos.x += step;
        scale.x = -scale.y;
    } else {
        heroPos.x -= step;
        scale.x = scale.y;
    }
    hero().transform().setPosition(heroPos);
    hero().transform().setLocalScale(scale);
}

// The texture's full width stands for 5.6 world units of beam; for placement world x 0 is
// its middle and a texture width spans 5.64 units (hence 2.82, not 2.8).
void BeamWalk::applyBeamCrop(eng::GameObject* obj, const eng::TexturePtr& tex, float width, float centreX) {
    if (!TOVIK_EXPECT(obj && tex, "a beam crop needs an object and a texture")) return;
    const float texWidth = float(tex->width), texHeight = float(tex->height);
    const float cropWidth = width * texWidth / 5.6f;
    const float cropLeft = float(tex->width / 2) + (centreX / 2.82f) * texWidth * 0.5f - cropWidth * 0.5f;
    auto sprite = eng::Sprite::create(tex, {cropLeft, 0, cropWidth, texHeight}, {0.5f, 0.5f});
    if (auto* sr = obj->getComponent<eng::SpriteRenderer>()) sr->setSprite(sprite);
}

void BeamWalk::writeFloor() {
    const float leftX = xOf(leftBoundary), rightX = xOf(rightBoundary);
    runTower().floors->add({(rightX - leftX) / 0.3f, (leftX + rightX) * 0.5f});
}

void BeamWalk::cutStep() {
    HeightReadout& readout = heightReadout();
    RunTower& tower = runTower();
    LastCut& cut = lastCut();
    auto& st = eng::store();
    // The first accepted cut disarms the first-move hint for good.
    if (firstMoveHint().firstMove) {
        st.setInt(keys::firstMove, 1);
        setShown(firstMoveHint().firstMoveText, false);
        firstMoveHint().firstMove = false;
    }
    if (!TOVIK_EXPECT(!blockTextures.empty(), "the beam has no textures to cut")) return;
    // The piece and the beam take the texture of the floor count before this cut.
    const size_t texCount = blockTextures.size();
    const eng::TexturePtr& pieceTexture = blockTextures[size_t(tower.countNumber) % texCount];
    eng::Scene* scene = hero().scene();
    eng::GameObject* piece = metalPieceTemplate ? scene->instantiate(*metalPieceTemplate) : nullptr;
    // The count grows by the rows per cut in force before this cut is judged.
    tower.countNumber += blocksNum;
    if (readout.countText) readout.countText->setText(heightText(tower.countNumber));
    if (readout.scoreText) readout.scoreText->setText(heightText(tower.countNumber));
    SoundMaker::play(itemsAndQuests().drillSound);
    // The hero turns back after every cut; the end he was walking to is the one cut.
    const bool walkedRight = runPhase().myBool;
    runPhase().myBool = !walkedRight;
    eng::GameObject* cutSide = walkedRight ? rightBoundary : leftBoundary;
    const float drillX = xOf(drill);
    const bool perfect = std::fabs(xOf(cutSide) - drillX) < perfectStreak().perfectCriteria;
    ++cut.cutCount;
    cut.lastCutPoint = {drillX, metalPart->transform().position().y};
    cut.lastCutPerfect = perfect;
    cut.lastCutWalkedRight = walkedRight;
    if (perfect) {
        // Perfect: nothing falls off (the streaks may widen the beam).
        perfectStreak().handlePerfect();
        if (piece) scene->destroy(piece);
    } else {
        // The part beyond the drill falls away as a piece, and the beam ends at the drill.
        SoundMaker::play(Sound::metal);
        perfectStreak().strike = 0;
        perfectStreak().perfectStrike = 0;
        blocksNum = 1;
        if (SoundMaker::instance) SoundMaker::instance->resetSound();
        if (piece) {
            const eng::Vec3 beamPos = metalPart->transform().position();
            piece->transform().setPosition({(drillX + xOf(cutSide)) / 2, beamPos.y, beamPos.z});
            const float pieceWidth = walkedRight ? xOf(rightBoundary) - drillX : drillX - xOf(leftBoundary);
            applyBeamCrop(piece, pieceTexture, pieceWidth, piece->transform().position().x);
            // A piece cut walking left is mirrored about the vertical axis.
            if (!walkedRight) piece->transform().setLocalEulerAngles({0, 180, 0});
        }
        setX(cutSide, drillX);
    }
    // Re-centre the beam between its ends; the rows take the same crop.
    const float leftX = xOf(leftBoundary), rightX = xOf(rightBoundary);
    setX(metalPart, (leftX + rightX) / 2);
    applyBeamCrop(metalPart, pieceTexture, rightX - leftX, xOf(metalPart));
    eng::SpritePtr beamCrop;
    if (auto* sr = metalPart->getComponent<eng::SpriteRenderer>()) beamCrop = sr->sprite();
    // After handlePerfect may have doubled the rows.
    targetHeight += runTower().floorHeight * float(blocksNum);
    // Lay the rows under the hero, at the old beam's x and depth.
    const eng::Vec3 beamPos = metalPart->transform().position();
    const float heroY = heroPosition().y;
    for (int i = 0; i < blocksNum && i < int(newRows.size()); ++i) {
        // The pool is indexed by floor number; a number past its end clones a new row.
        const size_t floorNumber = size_t(i + tower.countNumber);
        eng::GameObject* row;
        if (floorNumber < allBlocks.size() && allBlocks[floorNumber]) {
            row = allBlocks[floorNumber];
        } else {
            row = scene->instantiate(*metalTemplate);
            // The rows stack into one column: filed by height, they move aside at no cost.
            if (eng::Renderer* r = row->renderer()) r->filedByHeight = true;
            allBlocks.push_back(row);
        }
        setShown(row, true);
        newRows[size_t(i)] = row;
        if (beamCrop) {
            auto sprite =
                eng::Sprite::create(blockTextures[floorNumber % texCount], beamCrop->rect, {0.5f, 0.5f});
            if (auto* sr = row->getComponent<eng::SpriteRenderer>()) sr->setSprite(sprite);
        }
        row->transform().setPosition({beamPos.x, heroY - florDistance, beamPos.z});
        constsructionBlocks.push_back(row);
        writeFloor();
    }
    // The newest row is the beam from now on; the old beam stays in the tower.
    metalPart = newRows[size_t(blocksNum - 1)];
}

void BeamWalk::riseStep() {
    const float heroY = heroPosition().y;
    cameraMovementMultiplyer = heroY < screenFit().maxYPosition ? 0.5f : 1.0f;
    // No clamp: the rise stops on the first frame at or above targetHeight.
    if (heroY >= targetHeight) return;
    const float frameTicks = eng::Time::deltaTime() / BeamWalk::kMotionTick;
    // Row i rises (i + 1) times the pace, so the lower row of a double rises at half the hero's.
    for (int i = 0; i < blocksNum && i < int(newRows.size()); ++i)
        if (newRows[size_t(i)])
            newRows[size_t(i)]->transform().translate(upVector * (frameTicks * float(i + 1)));
    hero().transform().translate(upVector * (frameTicks * float(blocksNum)));
    if (eng::Camera* cam = eng::Camera::main())
        cam->transform().translate(upVector * (cameraMovementMultiplyer * frameTicks * float(blocksNum)));
    skyTraffic().skyTriggerStep();
}

void BeamWalk::rowSnapStep() {
    if (blocksNum < 1 || blocksNum > int(newRows.size())) return;
    eng::GameObject* row = newRows[size_t(blocksNum - 1)];
    if (!row) return;
    const eng::Vec3 beamPos = metalPart->transform().position();
    row->transform().setPosition({beamPos.x, heroPosition().y - florDistance, beamPos.z});
}
