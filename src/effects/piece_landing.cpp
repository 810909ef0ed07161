/*
 * Waits until the lowest edge of the drawn piece reaches the ground, then settles it once:
 * position, rotation and speeds first, dust last.
 */
#include "effects/piece_landing.h"

#include <cmath>

#include "effects/dust_puffs.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "run/falling_script.h"

void PieceLanding::update() {
    if (landed_) return;
    auto* sr = gameObject()->getComponent<eng::SpriteRenderer>();
    if (!sr || !sr->sprite()) return;
    // Measured while the piece is still tilted; the same box later gives the width between the
    // puffs.
    const eng::Bounds b = sr->worldBounds();
    if (b.minY > groundY) return;
    landed_ = true;
    // Lie flat on the ground where it came down.
    const eng::Vec3 p = transform().position();
    // Half the sprite's own height, not the tilted box's, since the piece ends up unrotated.
    const float halfHeight = sr->sprite()->size().y / 2;
    transform().setPosition({p.x, groundY + halfHeight, p.z});
    eng::Vec3 angles = transform().localEulerAngles();
    angles.z = 0;
    transform().setLocalEulerAngles(angles);
    // This update does nothing more after landing, so any leftover speed would go uncorrected.
    if (auto* fs = gameObject()->getComponent<fallingScript>()) {
        fs->fallingSpeed = {0, 0, 0};
        fs->rotatingSpeed = {0, 0, 0};
    }
    if (!DustPuffs::instance) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Bounds view = cam->viewBounds();
    // Only the dust is skipped off screen; the landing is already complete.
    if (p.x < view.minX || p.x > view.maxX || groundY < view.minY || groundY > view.maxY) return;
    const float width = b.maxX - b.minX;
    // A box 2 units wide gets its puffs 0.6 to either side of the centre.
    DustPuffs::instance->puff({p.x - width * 0.3f, groundY + 0.1f}, 1.2f, 4);
    DustPuffs::instance->puff({p.x + width * 0.3f, groundY + 0.1f}, 1.2f, 4);
}
