#pragma once
#include "platform/math.h"

namespace eng {

class GameObject;

// 2D affine part of a world matrix plus depth: world = (a*x + b*y + tx, c*x + d*y + ty, z + tz).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
};

// Position, Euler angles (degrees) and scale relative to the parent. A rotation of 180
// degrees about y mirrors in x (and about x mirrors in y); z rotation turns in the plane.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalEulerAngles(Vec3 e);
    void setLocalScale(Vec3 s);

    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    // World Euler angles, summed along the parent chain (enough for this 2D game).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    // Scale along the parent chain (component-wise product).
    Vec3 lossyScale() const;

    void translate(Vec3 delta) { setPosition(position() + delta); }

    const Affine& localToWorld() const;
    GameObject* gameObject() const { return owner_; }
    // The matrix of a transform with these local values (what localToWorld multiplies in).
    static Affine matrixOf(Vec3 position, Vec3 eulerAngles, Vec3 scale);

    // Internal: called when a parent moved.
    void markDirty();

private:
    friend class GameObject;
    friend class Scene;
    Affine localMatrix() const;
    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_{};
    mutable bool dirty_ = true;
};

}  // namespace eng
