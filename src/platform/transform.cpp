/*
 * Builds each object's world matrix from its local position, angles and scale and those of its
 * parents. The matrix is worked out when first asked for and kept; a setter that really changes a
 * value marks the whole subtree dirty. World positions and angles are set by converting them to
 * the parent's terms and storing them as local values.
 */
#include "platform/transform.h"

#include <cmath>

#include "platform/game_object.h"

namespace eng {

// The right-hand matrix acts first: (A * B).apply(p) is A.apply(B.apply(p)), so a parent stands on
// the left.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = a * o.tx + b * o.ty + tx;
    r.ty = c * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A matrix flattened by a zero scale cannot be undone; only its shift is taken back.
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // For scale 2 and shift 6 this gives 0.5 and -3, so 10 goes back to 2, and 2 * 2 + 6 is 10.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Affine Transform::localMatrix() const { return matrixOf(localPosition_, localEuler_, localScale_); }

Affine Transform::matrixOf(Vec3 position, Vec3 euler, Vec3 scale) {
    // Unturned (most objects): the same values without the trigonometry (the sine of a zero
    // is that zero, its cosine 1).
    const bool unturned = euler.x == 0 && euler.y == 0 && euler.z == 0;
    float rz = euler.z * kDegToRad;
    float cz = unturned ? 1.f : std::cos(rz), sz = unturned ? rz : std::sin(rz);
    // Rotations about x and y seen from the front shrink (and at 180 degrees mirror) y and x.
    float mx = (unturned ? 1.f : std::cos(euler.y * kDegToRad)) * scale.x;
    float my = (unturned ? 1.f : std::cos(euler.x * kDegToRad)) * scale.y;
    // The cosine of 90 degrees comes out as a tiny number instead of zero; an edge-on object is
    // made exactly flat.
    if (std::fabs(mx) < 1e-6f) mx = 0;
    if (std::fabs(my) < 1e-6f) my = 0;
    Affine m;
    m.a = cz * mx;
    m.b = -sz * my;
    m.c = sz * mx;
    m.d = cz * my;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    return m;
}

const Affine& Transform::localToWorld() const {
    // Asking the parent first cleans every ancestor, so a clean transform never sits under a dirty
    // one. The early return in markDirty() relies on this.
    if (dirty_) {
        GameObject* p = owner_->parent();
        world_ = p ? p->transform().localToWorld() * localMatrix() : localMatrix();
        dirty_ = false;
    }
    return world_;
}

void Transform::markDirty() {
    // A dirty transform's subtree is dirty and filed for a refresh already.
    if (dirty_) return;
    dirty_ = true;
    owner_->onTransformChanged();
    for (GameObject* c : owner_->children()) c->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalEulerAngles(Vec3 e) {
    if (e == localEuler_) return;
    localEuler_ = e;
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const {
    const Affine& m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::setPosition(Vec3 world) {
    GameObject* p = owner_->parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(p->transform().localToWorld().inverse().apply(world));
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) e += p->transform().localEuler_;
    return e;
}

void Transform::setEulerAngles(Vec3 world) {
    GameObject* p = owner_->parent();
    // Undoes the sum in eulerAngles(): under a parent at 30 degrees, a world angle of 90 is stored
    // as 60.
    setLocalEulerAngles(p ? world - p->transform().eulerAngles() : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Rotations are left out, so under turned and unevenly scaled parents this is not the true
    // size along the axes.
    for (GameObject* p = owner_->parent(); p; p = p->parent()) {
        Vec3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

}  // namespace eng
