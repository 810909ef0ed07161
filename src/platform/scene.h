#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/spatial_grid.h"

namespace eng {

class Renderer;
class Canvas;

// Owns the objects of the one game scene. Building happens through a builder function
// (the content layer), so a reload rebuilds the scene from scratch; objects marked to
// survive reloads are kept.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    // The live engine's scene, or null.
    static Scene* current();

    GameObject* create(const std::string& name, GameObject* parent = nullptr);
    // A template lives outside the live scene: never updated, drawn or found.
    GameObject* createTemplate(const std::string& name);
    // Deep copy of an object and its subtree with their components (fields copied as they are).
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; null does nothing. A template lives until the
    // next load: destroying one is a misuse (expect.h).
    void destroy(GameObject* obj);

    // The first active object with that name (findAny also finds hidden ones).
    GameObject* find(const std::string& name) const;
    GameObject* findAny(const std::string& name) const;
    // Every active object with that name, oldest first.
    std::vector<GameObject*> findAll(const std::string& name) const;
    // Every top-level object, shown or hidden, oldest first.
    std::vector<GameObject*> roots() const;

    void setBuilder(Builder b) { builder_ = std::move(b); }
    // Clears the scene (but for the survivors) and runs the builder. Not from a builder or
    // from the components' updates (a misuse, expect.h): they ask for requestReload().
    void load();
    // A builder that finds the scene it built unusable says why (a line each); the reasons
    // stay until the next load. Start-up stops with them.
    void reportBuildError(const std::string& why);
    const std::string& buildError() const { return buildError_; }
    // Rebuild at the end of this frame.
    void requestReload() { reloadRequested_ = true; }
    bool reloadRequested() const { return reloadRequested_; }

    // Runs awake and onEnable for components added while building.
    void finishBuild();
    // Start (once) and update of every ticking component, in creation order.
    void update();
    // Start of the components due for it (before the frame's input and updates).
    void startPending();
    // Destroys, then a requested reload.
    void endFrame();

    // Called for every object just before its memory is freed (holders of raw pointers
    // to objects, like the pointer routing, let go of it).
    void setFreeListener(std::function<void(GameObject*)> f) { freeListener_ = std::move(f); }

    void queryRenderers(const Bounds& area, std::vector<Renderer*>& out);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    size_t objectCount() const { return objects_.size() - holes_; }
    int loadCount() const { return loadCount_; }
    bool building() const { return building_; }

    // Internal bookkeeping used by GameObject and the components.
    void registerComponent(Component* c);
    void unregisterRenderer(Renderer* r);
    void markRendererDirty(GameObject* obj);
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void renamed(GameObject* obj, const std::string& oldName);
    void activateComponent(Component* c);    // awake + onEnable if due
    void deactivateComponent(Component* c);  // onDisable if due

private:
    GameObject* adopt(std::unique_ptr<GameObject> obj);
    GameObject* cloneTree(const GameObject& src, GameObject* parent);
    void destroyNow(GameObject* obj);
    void refreshDirtyRenderers();

    // Creation order; a freed object leaves a null slot until the list is compacted, so
    // freeing costs what is freed, not what the scene holds.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t holes_ = 0;
    std::vector<GameObject*> dead_;  // destroyed in this endFrame, still to be freed
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::vector<Component*> ticking_;
    std::vector<Component*> pendingActivation_;
    std::vector<GameObject*> toDestroy_;
    std::vector<GameObject*> dirtyRenderers_;
    std::vector<Canvas*> canvases_;
    SpatialGrid grid_;
    Builder builder_;
    std::string buildError_;
    std::function<void(GameObject*)> freeListener_;
    bool reloadRequested_ = false;
    bool building_ = false;
    bool updating_ = false;  // inside update()
    bool ticksDirty_ = false;
    int loadCount_ = 0;
    uint64_t serial_ = 0;

    friend class GameObject;
};

}  // namespace eng
