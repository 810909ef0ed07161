#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace eng {

class Scene;
class Renderer;
class GameObject;

// An object in a message: its path in double quotes ("\"Canvas/menu/box\""), or "no object".
std::string quotedPath(const GameObject* o);

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    // Not copyable: its transform and components point back to this very object.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    // The names from its top-level object down to it, "Canvas/menu/box", for messages.
    std::string path() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Shows or hides the object; components below it get onEnable/onDisable.
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; with worldPositionStays the world position (and angles/scale) are kept.
    // A misuse (expect.h), which leaves it where it is: a parent that is the object itself
    // or lies inside it, a template parent for a live object or the other way round, a
    // destroyed parent.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    void setAsLastSibling();
    int siblingIndex() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        // The component is built before it has an owner, so its constructor can't reach the
        // object; attach() sets the owner. The pointer returned stays owned by this object.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        // Searches in the order of adding, so the earliest match wins.
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        // Looks at this object first, then depth first through the children in sibling order,
        // inactive ones included; null when nothing matches.
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isTemplate() const { return template_; }
    bool destroyed() const { return destroyed_; }
    bool dontDestroyOnLoad() const { return keepOnLoad_; }
    void setDontDestroyOnLoad(bool keep) { keepOnLoad_ = keep; }

    Renderer* renderer() const { return renderer_; }
    uint64_t serial() const { return serial_; }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool nowActive);
    void onTransformChanged();

    Scene* scene_;
    std::string name_;
    Transform transform_;
    bool active_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    bool keepOnLoad_ = false;
    bool inDirtyList_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Renderer* renderer_ = nullptr;  // the first renderer component, if any
    uint64_t serial_ = 0;           // creation order
    size_t sceneSlot_ = 0;          // its place in the scene's list of objects
};

}  // namespace eng
