#include <cmath>

#include "audio/sound_maker.h"
#include "platform/key_value_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "run/height_text.h"
#include "run/player_manager.h"
#include "saved/keys.h"

namespace {
float xOf(const eng::GameObject* o) { return o->transform().position().x; }
void setX(eng::GameObject* o, float x) {
    eng::Vec3 p = o->transform().position();
    o->transform().setPosition({x, p.y, p.z});
}
}  // namespace

void PlayerManager::walkStep() {
    eng::Vec3 p = heroPosition();
    speedMultiplyer = p.y < targetHeight ? 0.3f : 1.0f;
    if (firstMove && firstMovePos && p.x >= xOf(firstMovePos)) {
        if (!isShown(firstMoveText)) setShown(firstMoveText, true);
        return;
    }
    float step = speedMultiplyer * speed * eng::Time::deltaTime() / 0.017f;
    eng::Vec3 s = transform().localScale();
    if (myBool) {
        p.x += step;
        s.x = -s.y;
    } else {
        p.x -= step;
        s.x = s.y;
    }
    transform().setPosition(p);
    transform().setLocalScale(s);
}

void PlayerManager::applyBeamCrop(eng::GameObject* obj, const eng::TexturePtr& tex, float w, float c) {
    if (!obj || !tex) return;
    float W = float(tex->width), H = float(tex->height);
    float p = w * W / 5.6f;
    float left = float(tex->width / 2) + (c / 2.82f) * W * 0.5f - p * 0.5f;
    auto sprite = eng::Sprite::create(tex, {left, 0, p, H}, {0.5f, 0.5f});
    if (auto* sr = obj->getComponent<eng::SpriteRenderer>()) sr->setSprite(sprite);
}

void PlayerManager::writeFloor() {
    float l = xOf(leftBoundary), r = xOf(rightBoundary);
    floors->add({(r - l) / 0.3f, (l + r) * 0.5f});
}

void PlayerManager::cutStep() {
    auto& st = eng::store();
    if (firstMove) {
        st.setInt(keys::firstMove, 1);
        setShown(firstMoveText, false);
        firstMove = false;
    }
    if (blockTextures.empty()) return;
    size_t texCount = blockTextures.size();
    const eng::TexturePtr& k = blockTextures[size_t(countNumber) % texCount];
    eng::Scene* scene = gameObject()->scene();
    eng::GameObject* piece = metalPieceTemplate ? scene->instantiate(*metalPieceTemplate) : nullptr;
    countNumber += blocksNum;
    if (countText) countText->setText(heightText(*this, countNumber));
    if (scoreText) scoreText->setText(heightText(*this, countNumber));
    SoundMaker::play(drillSound);
    bool d = myBool;
    myBool = !d;
    eng::GameObject* B = d ? rightBoundary : leftBoundary;
    float drillX = xOf(drill);
    if (std::fabs(xOf(B) - drillX) < perfectCriteria) {
        handlePerfect();
        if (piece) scene->destroy(piece);
    } else {
        SoundMaker::play(Sound::metal);
        strike = 0;
        perfectStrike = 0;
        blocksNum = 1;
        if (SoundMaker::instance) SoundMaker::instance->resetSound();
        if (piece) {
            eng::Vec3 mp = metalPart->transform().position();
            piece->transform().setPosition({(drillX + xOf(B)) / 2, mp.y, mp.z});
            float w = d ? xOf(rightBoundary) - drillX : drillX - xOf(leftBoundary);
            applyBeamCrop(piece, k, w, piece->transform().position().x);
            if (!d) piece->transform().setLocalEulerAngles({0, 180, 0});
        }
        setX(B, drillX);
    }
    float l = xOf(leftBoundary), r = xOf(rightBoundary);
    setX(metalPart, (l + r) / 2);
    float mx = xOf(metalPart);
    applyBeamCrop(metalPart, k, r - l, mx);
    eng::SpritePtr R;
    if (auto* sr = metalPart->getComponent<eng::SpriteRenderer>()) R = sr->sprite();
    targetHeight += floorHeight * float(blocksNum);
    eng::Vec3 mp = metalPart->transform().position();
    float heroY = heroPosition().y;
    for (int i = 0; i < blocksNum && i < int(newRows.size()); ++i) {
        size_t n = size_t(i + countNumber);
        eng::GameObject* row;
        if (n < allBlocks.size() && allBlocks[n]) {
            row = allBlocks[n];
        } else {
            row = scene->instantiate(*metalTemplate);
            allBlocks.push_back(row);
        }
        setShown(row, true);
        newRows[size_t(i)] = row;
        if (R) {
            auto sprite = eng::Sprite::create(blockTextures[n % texCount], R->rect, {0.5f, 0.5f});
            if (auto* sr = row->getComponent<eng::SpriteRenderer>()) sr->setSprite(sprite);
        }
        row->transform().setPosition({mp.x, heroY - florDistance, mp.z});
        constsructionBlocks.push_back(row);
        writeFloor();
    }
    metalPart = newRows[size_t(blocksNum - 1)];
}

void PlayerManager::riseStep() {
    eng::Vec3 hp = heroPosition();
    cameraMovementMultiplyer = hp.y < maxYPosition ? 0.5f : 1.0f;
    if (hp.y >= targetHeight) return;
    float s = eng::Time::deltaTime() / 0.017f;
    for (int i = 0; i < blocksNum && i < int(newRows.size()); ++i)
        if (newRows[size_t(i)]) newRows[size_t(i)]->transform().translate(upVector * (s * float(i + 1)));
    transform().translate(upVector * (s * float(blocksNum)));
    if (eng::Camera* cam = eng::Camera::main())
        cam->transform().translate(upVector * (cameraMovementMultiplyer * s * float(blocksNum)));
    skyTriggerStep();
}

void PlayerManager::rowSnapStep() {
    if (blocksNum < 1 || blocksNum > int(newRows.size())) return;
    eng::GameObject* row = newRows[size_t(blocksNum - 1)];
    if (!row) return;
    eng::Vec3 mp = metalPart->transform().position();
    row->transform().setPosition({mp.x, heroPosition().y - florDistance, mp.z});
}
