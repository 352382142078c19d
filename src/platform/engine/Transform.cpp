/*
 * Keeps an object's local position, rotation and scale and derives its world placement from them
 * and its parent's. Setters that take world values convert them into the parent's frame and end in
 * the local setters, which mark the object and its whole subtree dirty. Reads then rebuild the
 * cached matrix and rotation on demand, parents first. The hierarchy calls walk or reorder the
 * owning child lists, while a change of parent is handed to the engine.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"

Transform::Transform(GameObject* owner) : owner_(owner) {}

Transform::~Transform() = default;

Vec3 Transform::localEulerAngles() const { return Math::EulerAngles(localRotation_); }

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Normalized so that repeated products of rotations don't drift away from unit length.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Math::Euler(degrees)); }

// Every descendant's world values depend on this transform, so the flag goes down the whole
// subtree, children before the owner is notified.
void Transform::MarkDirty() {
    dirty_ = true;
    for (auto& c : children_) c->transform().MarkDirty();
    owner_->NotifyMoved();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Mat4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Asking the parent for its matrix brings the parent up to date first, and so on up to the
        // root.
        world_ = parent_->localToWorldMatrix() * local;
        // Built from rotations rather than taken from the matrix, whose columns also carry scale.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

// A root's world placement is its local one: no need to bring the matrix up to date.
Vec3 Transform::position() const { return parent_ ? Vec3(localToWorldMatrix()[3]) : localPosition_; }

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }

// Lengths carry no sign, so a mirrored scale of -2 reads as 2, for roots and children alike.
Vec3 Transform::lossyScale() const {
    if (!parent_)
        return glm::abs(localScale_);  // the world matrix's column lengths, without the square roots
    const Mat4& m = localToWorldMatrix();
    return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

// With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
// local (2, 0, 0).
void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// Takes the parent's turn out: under a parent yawed 90 degrees, a world yaw of 120 is stored as a
// local 30.
void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(Math::Euler(degrees)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::SetForward(Vec3 direction) { SetRotation(Math::LookRotation(direction)); }

// A Self offset is turned by the rotation but not scaled: at a yaw of 90 degrees, (0, 0, 1) moves
// the object one metre along world X.
void Transform::Translate(Vec3 offset, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Math::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

// Swings the position about the point and turns the object by the same angle, so it keeps the same
// side towards the point.
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Math::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Math::TransformPoint(localToWorldMatrix(), local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Math::InverseTransformPoint(localToWorldMatrix(), world);
}

// Directions take the rotation alone; neither position nor scale affects them.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Engine::Get().Reparent(*owner_, parent ? parent->owner_ : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? &children_[index]->transform() : nullptr;
}

// Each pass takes one name off the path and steps down to the first child of that name:
// "Panel/btnPlay" looks for "Panel", then for "btnPlay" below it. It doesn't go back to try a
// second child of the same name. An empty path returns this transform, and a missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : t->children_)
            if (c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_->SceneRoots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : owner_->SceneRoots();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == owner_; });
    if (it == list.end()) return;
    // The list owns the object, so ownership is taken out before the erase, which would otherwise
    // destroy it.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Clamped against the list without the object: moving A to 2 in [A, B, C] leaves [B, C] and
    // inserts at 2, giving [B, C, A]. Negative indices go to the front.
    size_t at = std::clamp<size_t>(index < 0 ? 0 : static_cast<size_t>(index), 0, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

// An index beyond any real list, which the clamp brings down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
