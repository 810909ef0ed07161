/*
 * Keeps a tree of named objects whose effective activity depends on their own flag and on those of
 * their ancestors, and tells the scene when that activity, a name or a transform changes. An
 * object owns its components but links to its parent and children by raw pointers, so both ends of
 * a link are edited together. Switching an object or moving it compares the activity before and
 * after, and walks down the tree only when it flips. Templates keep the same structure but send
 * the scene nothing.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/expect.h"
#include "platform/renderer.h"
#include "platform/scene.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attach() sets the owner, only the flag is recorded.
    if (!owner_ || owner_->isTemplate()) return;
    Scene* s = owner_->scene();
    if (on)
        s->activateComponent(this);
    else
        s->deactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string n) {
    if (n == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(n);
    // The scene is told after the change, so it needs the old name passed along.
    if (!template_) scene_->renamed(this, old);
}

std::string quotedPath(const GameObject* o) { return o ? "\"" + o->path() + "\"" : "no object"; }

std::string GameObject::path() const {
    std::string out = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) out = o->name_ + "/" + out;
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Under an inactive parent only the flag changes: with "Canvas" off, switching "Canvas/menu"
    // on takes effect later, when "Canvas" goes on and propagateActive() finds the flag set.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = on;
    if (template_ || !parentActive) return;
    propagateActive(on);
}

// Called for this object and every child whose own flag is set, when their effective
// activity changes to nowActive.
void GameObject::propagateActive(bool nowActive) {
    for (auto& c : components_) {
        if (nowActive)
            scene_->activateComponent(c.get());
        else
            scene_->deactivateComponent(c.get());
    }
    // Children may be re-ordered by handlers; walk a copy.
    std::vector<GameObject*> kids = children_;
    // A handler may have moved a child away during the walk, so its parent is checked again.
    for (GameObject* ch : kids)
        if (ch->active_ && ch->parent_ == this) ch->propagateActive(nowActive);
    if (renderer_) scene_->markRendererDirty(this);
}

void GameObject::setParent(GameObject* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (!TOVIK_EXPECT(p != this, quotedPath(this) + " cannot be its own parent")) return;
    if (p) {
        // Finding this object among the ancestors of p would close a loop, and path() and
        // activeInHierarchy() would then never end.
        for (GameObject* a = p->parent_; a; a = a->parent_)
            if (!TOVIK_EXPECT(a != this, quotedPath(this) + " cannot go under " + quotedPath(p) +
                                             ", which is inside it"))
                return;
        if (!TOVIK_EXPECT(!p->template_ || template_,
                          quotedPath(this) + " cannot go under the template " + quotedPath(p)))
            return;
        if (!TOVIK_EXPECT(
                p->template_ || !template_,
                quotedPath(this) + ", a template, cannot go under the live object " + quotedPath(p)))
            return;
        if (!TOVIK_EXPECT(!p->destroyed_,
                          quotedPath(this) + " cannot go under " + quotedPath(p) + ", which is destroyed"))
            return;
    }
    // Read while the old parent is still linked, since the world values depend on it.
    bool wasActive = activeInHierarchy();
    Vec3 wp = transform_.position();
    Vec3 we = transform_.eulerAngles();
    Vec3 ws = transform_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = p ? p->transform().lossyScale() : Vec3{1, 1, 1};
        // A parent scale of zero cannot be divided out, so the world value is kept as the local
        // one: world 6 under parent 2 gives 3, under parent 0 it stays 6.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        transform_.localEuler_ = p ? we - p->transform().eulerAngles() : we;
        transform_.localPosition_ = p ? p->transform().localToWorld().inverse().apply(wp) : wp;
    }
    // Needed even when the local values stay as they were, because the new parent changes where
    // they lead.
    transform_.markDirty();
    bool nowActive = activeInHierarchy();
    if (!template_ && wasActive != nowActive && active_) propagateActive(nowActive);
}

void GameObject::setAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    // The first renderer keeps the place; later ones are attached without replacing it.
    if (!renderer_)
        if (auto* r = componentAs<Renderer>(raw)) renderer_ = r;
    components_.push_back(std::move(c));
    if (template_) return;
    scene_->registerComponent(raw);
}

void GameObject::onTransformChanged() {
    if (renderer_ && !template_) scene_->markRendererDirty(this);
}

}  // namespace eng
