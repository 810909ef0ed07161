/*
 * Carries components from registration through awake, enable, start and update, and their objects
 * to a deferred death. New objects go through adopt(), their components through
 * registerComponent(), which activates them at once or queues them while a build runs. destroy()
 * only queues; endFrame() runs the callbacks, unlinks and frees the dead, then performs a
 * requested reload. The name, tick, dirty and canvas lists and the grid hold raw pointers, so
 * entries must leave them before their object's slot in objects_ is reset.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine_context.h"
#include "platform/expect.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/ui.h"

namespace eng {

Scene::Scene() = default;
Scene::~Scene() {
    // Teardown: every woken component hears onDestroy (so class-wide instances and
    // registries let go of it), but nothing is disabled or re-built.
    for (auto& o : objects_) {
        if (!o) continue;
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (c->awoken_) c->onDestroy();
    }
    ticking_.clear();
    pendingActivation_.clear();
    objects_.clear();
    templates_.clear();
}
Scene* Scene::current() { return engineContext().scene; }

GameObject* Scene::adopt(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->serial_ = ++serial_;
    // Lets endFrame() free the object without a search; compaction rewrites it.
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    byName_[raw->name()].push_back(raw);
    return raw;
}

GameObject* Scene::create(const std::string& name, GameObject* parent) {
    GameObject* o = adopt(std::make_unique<GameObject>(this, name));
    if (parent) o->setParent(parent, false);
    return o;
}

// Skips adopt(), so a template gets no serial, slot or name entry: find() and roots() do not reach
// it, and activateComponent() turns its components away.
GameObject* Scene::createTemplate(const std::string& name) {
    auto obj = std::make_unique<GameObject>(this, name);
    obj->template_ = true;
    GameObject* raw = obj.get();
    templates_.push_back(std::move(obj));
    return raw;
}

GameObject* Scene::cloneTree(const GameObject& src, GameObject* parent) {
    GameObject* o = adopt(std::make_unique<GameObject>(this, src.name()));
    o->active_ = src.active_;
    o->keepOnLoad_ = src.keepOnLoad_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localEuler_ = src.transform_.localEuler_;
    o->transform_.localScale_ = src.transform_.localScale_;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    for (auto& c : src.components_) {
        auto copy = c->clone();
        // The copied flags describe the original's life; left set, they would make
        // activateComponent() skip awake() and onEnable() for the copy.
        copy->awoken_ = copy->started_ = copy->enabledCalled_ = false;
        copy->owner_ = o;
        Component* raw = copy.get();
        // Must precede registerComponent(), which compares renderer_ with the component to decide
        // whether to queue it for the grid. The first renderer found wins.
        if (!o->renderer_)
            if (auto* r = componentAs<Renderer>(raw)) o->renderer_ = r;
        o->components_.push_back(std::move(copy));
        registerComponent(raw);
    }
    for (GameObject* ch : src.children_) cloneTree(*ch, o);
    return o;
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    // Inside a running build the outer finishBuild() does the activation, so the flag is restored
    // rather than cleared. Otherwise the clone's components are activated before this returns,
    // provided their objects are active in the hierarchy.
    bool wasBuilding = building_;
    building_ = true;  // collect activations until the whole tree exists
    GameObject* root = cloneTree(original, parent);
    root->transform_.markDirty();
    building_ = wasBuilding;
    if (!building_) finishBuild();
    return root;
}

void Scene::registerComponent(Component* c) {
    if (c->ticks()) ticking_.push_back(c);
    if (auto* cv = componentAs<Canvas>(c)) addCanvas(cv);
    if (c->owner_->renderer_ == c) markRendererDirty(c->owner_);
    if (building_)
        pendingActivation_.push_back(c);
    else
        activateComponent(c);
}

void Scene::activateComponent(Component* c) {
    GameObject* o = c->owner_;
    if (!o || o->template_ || o->destroyed_) return;
    if (building_) {
        // Activation waits for the end of the build; it checks the state again then.
        if (std::find(pendingActivation_.begin(), pendingActivation_.end(), c) == pendingActivation_.end())
            pendingActivation_.push_back(c);
        return;
    }
    // Nothing remembers a component turned away here; it stays asleep until activateComponent() is
    // called for it again.
    if (!o->activeInHierarchy()) return;
    if (!c->awoken_) {
        // Both flags are set before their callbacks, so that a nested call for the same component
        // does not repeat them.
        c->awoken_ = true;
        c->awake();
    }
    // Checked again because awake() may have disabled the component or hidden its object.
    if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

void Scene::deactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Scene::finishBuild() {
    building_ = false;
    // Activation can build more objects; keep going until nothing is pending.
    while (!pendingActivation_.empty()) {
        std::vector<Component*> batch;
        // Swapped out because awake() and onEnable() can append to pendingActivation_, which would
        // break a loop over it. The outer loop picks up what they added.
        batch.swap(pendingActivation_);
        for (Component* c : batch)
            if (c->owner_ && !c->owner_->destroyed_) activateComponent(c);
    }
}

void Scene::update() {
    startPending();
    updating_ = true;
    // Components added by an update() land past n and wait for the next frame. The loop uses
    // indexes, not iterators, because such an append can move the array.
    size_t n = ticking_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = ticking_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->update();
    }
    updating_ = false;
}

void Scene::startPending() {
    // Start runs before the first update; components that a start shows or creates start
    // in the same frame (a few passes at most).
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        // A component created by a start() lands past n and is left to the next pass. If A creates
        // B and B creates C, passes one to three start them and the fourth finds nothing; what
        // remains after eight waits for the next call.
        size_t n = ticking_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = ticking_[i];
            if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            any = true;
            c->start();
        }
        if (!any) break;
    }
}

// Only queues: the object can still be found and updated until endFrame(). Queuing it twice runs
// its callbacks once, since destroyNow() skips an object already destroyed.
void Scene::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    if (!TOVIK_EXPECT(!obj->template_, "the template " + quotedPath(obj) + " lives until the next load"))
        return;
    toDestroy_.push_back(obj);
}

void Scene::destroyNow(GameObject* obj) {
    if (obj->destroyed_) return;
    // A copy, since callbacks may change children_. Children die before their parent, so dead_
    // lists them first.
    std::vector<GameObject*> kids = obj->children_;
    for (GameObject* ch : kids) destroyNow(ch);
    bool active = obj->activeInHierarchy();
    for (auto& c : obj->components_) {
        if (active) deactivateComponent(c.get());
        if (c->awoken_) c->onDestroy();
    }
    obj->destroyed_ = true;
    dead_.push_back(obj);
}

void Scene::endFrame() {
    if (!toDestroy_.empty()) {
        std::vector<GameObject*> batch;
        // Destroys asked for by the callbacks below go into the emptied queue and wait for the
        // next endFrame().
        batch.swap(toDestroy_);
        dead_.clear();
        for (GameObject* o : batch) destroyNow(o);
        ticksDirty_ = true;
        // Detach the dead from their living parents.
        for (GameObject* o : dead_)
            if (o->parent_ && !o->parent_->destroyed_) {
                auto& sib = o->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
            }
        // One pass over each name's list and over the dirty list, whatever the number dead.
        std::vector<std::vector<GameObject*>*> lists;
        for (GameObject* o : dead_) {
            auto it = byName_.find(o->name());
            if (it != byName_.end() && std::find(lists.begin(), lists.end(), &it->second) == lists.end())
                lists.push_back(&it->second);
        }
        auto isDead = [](GameObject* o) { return o->destroyed_; };
        for (auto* list : lists) list->erase(std::remove_if(list->begin(), list->end(), isDead), list->end());
        dirtyRenderers_.erase(std::remove_if(dirtyRenderers_.begin(), dirtyRenderers_.end(), isDead),
                              dirtyRenderers_.end());
        for (GameObject* o : dead_) {
            if (freeListener_) freeListener_(o);
            for (auto& c : o->components_) {
                if (auto* r = componentAs<Renderer>(c.get())) unregisterRenderer(r);
                if (auto* cv = componentAs<Canvas>(c.get())) removeCanvas(cv);
                // The null owner is the mark by which the two sweeps below recognise components
                // about to be freed.
                c->owner_ = nullptr;
            }
        }
        // Components die with their objects; drop them from the tick list first.
        ticking_.erase(
            std::remove_if(ticking_.begin(), ticking_.end(), [](Component* c) { return !c->owner_; }),
            ticking_.end());
        pendingActivation_.erase(std::remove_if(pendingActivation_.begin(), pendingActivation_.end(),
                                                [](Component* c) { return !c->owner_; }),
                                 pendingActivation_.end());
        // Free them; close the gaps once they are a good part of the list.
        std::vector<GameObject*> freed;
        freed.swap(dead_);
        for (GameObject* o : freed) {
            objects_[o->sceneSlot_].reset();
            ++holes_;
        }
        // With 200 slots the 65th hole triggers this; with 300 it takes 76, as 76 * 4 = 304. Live
        // objects slide down in creation order: A, null, C becomes A, C, and C's sceneSlot_ goes
        // from 2 to 1.
        if (holes_ > 64 && holes_ * 4 > objects_.size()) {
            size_t n = 0;
            for (size_t i = 0; i < objects_.size(); ++i)
                if (objects_[i]) {
                    objects_[i]->sceneSlot_ = n;
                    if (i != n) objects_[n] = std::move(objects_[i]);
                    ++n;
                }
            objects_.resize(n);
            holes_ = 0;
        }
    }
    if (reloadRequested_) {
        // Cleared before load(), so a request made by the builder stands and is served by the next
        // endFrame().
        reloadRequested_ = false;
        load();
    }
}

void Scene::load() {
    if (!TOVIK_EXPECT(!building_ && !updating_, std::string("a load while the scene is ") +
                                                    (building_ ? "being built" : "updating") +
                                                    " (ask for requestReload)")) {
        reloadRequested_ = true;
        return;
    }
    // Everything but the survivors goes, with their callbacks.
    for (auto& o : objects_)
        if (o && !o->parent_ && !o->keepOnLoad_) destroy(o.get());
    // endFrame() would answer a pending request by calling load() again from inside this one, so
    // the request is hidden during the call and put back after it.
    bool pending = reloadRequested_;
    reloadRequested_ = false;
    if (!toDestroy_.empty()) endFrame();
    reloadRequested_ = pending;
    templates_.clear();
    buildError_.clear();
    building_ = true;
    ++loadCount_;
    if (builder_) builder_(*this);
    finishBuild();
}

GameObject* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAll(const std::string& name) const {
    std::vector<GameObject*> out;
    auto it = byName_.find(name);
    if (it == byName_.end()) return out;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->parent_) out.push_back(o.get());
    return out;
}

void Scene::reportBuildError(const std::string& why) {
    if (!buildError_.empty()) buildError_ += '\n';
    buildError_ += why;
}

GameObject* Scene::findAny(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed_) return o;
    return nullptr;
}

// The object joins the end of its new list, so find() prefers objects that had the name before it,
// even younger ones. obj must already carry the new name.
void Scene::renamed(GameObject* obj, const std::string& oldName) {
    auto& list = byName_[oldName];
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    byName_[obj->name()].push_back(obj);
}

// The flag keeps an object in the list once: ten moves between two queries cost one filing in the
// grid.
void Scene::markRendererDirty(GameObject* obj) {
    if (obj->inDirtyList_ || obj->template_) return;
    obj->inDirtyList_ = true;
    dirtyRenderers_.push_back(obj);
}

void Scene::unregisterRenderer(Renderer* r) { grid_.remove(r); }

void Scene::refreshDirtyRenderers() {
    for (GameObject* o : dirtyRenderers_) {
        o->inDirtyList_ = false;
        if (o->destroyed_ || !o->renderer_) continue;
        grid_.file(o->renderer_, o->renderer_->worldBounds());
    }
    dirtyRenderers_.clear();
}

void Scene::queryRenderers(const Bounds& area, std::vector<Renderer*>& out) {
    refreshDirtyRenderers();
    grid_.query(area, out);
}

void Scene::addCanvas(Canvas* c) { canvases_.push_back(c); }
void Scene::removeCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

}  // namespace eng
