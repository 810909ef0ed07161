#pragma once
#include <memory>
#include <type_traits>

namespace eng {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. Engine order: awake when the object is built (or
// first activated), onEnable/onDisable as it is shown or hidden, start once before its
// first update, update every frame in creation order. Only components whose ticks()
// returns true get start and update calls (renderers and other passive parts do not).
class Component {
public:
    // A class's place in the component hierarchy, so that lookups by class need no RTTI:
    // every class that can be looked up has its own Type naming its base's (Behaviour
    // gives one; an abstract base declares it with its own `Tagged`).
    struct Type {
        const Type* base;
    };
    static constexpr Type kType{nullptr};
    using Tagged = Component;

    virtual ~Component() = default;
    virtual const Type* type() const { return &kType; }
    // Whether this component is of the class with that Type or of one derived from it.
    bool isA(const Type* t) const {
        for (const Type* p = type(); p; p = p->base)
            if (p == t) return true;
        return false;
    }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual bool ticks() const { return false; }
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}
    // Physics: the body on this object first touched a collider on `other`.
    virtual void onCollisionEnter2D(GameObject* /*other*/) {}
    // Pointer events on this object (UI element under the pointer, or a world collider).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}   // every frame while a press that began here is held
    virtual void onPointerUp() {}     // the press that began here ended (anywhere)
    virtual void onPointerClick() {}  // ...and ended over this object

    // Pointer events bubble from the object under the pointer up to the nearest object
    // with a component that handles them.
    virtual bool handlesPointer() const { return false; }

    virtual std::unique_ptr<Component> clone() const = 0;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable has run and onDisable has not
};

// Gives a component a copying clone() and its own Type.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    static constexpr Component::Type kType{&Base::kType};
    using Tagged = Derived;
    const Component::Type* type() const override { return &kType; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// The component as a T, or null when it is not one.
template <class T>
T* componentAs(Component* c) {
    static_assert(std::is_same_v<typename T::Tagged, T>, "the class needs its own Component::Type");
    return c && c->isA(&T::kType) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

}  // namespace eng
