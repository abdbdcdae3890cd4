/*
 * Stores a pose relative to the parent and works out world values by recursing up the parent
 * chain. World setters convert the given value into the parent's space and store only the local
 * result, so moving a parent carries its children along without touching their data. Pose setters
 * and SetParent end in NotifyChanged, which goes on down through the children. Reordering siblings
 * and DetachFromParent send no notification.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace folio {

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

// Takes one name per pass: "A/B" finds child "A", then looks for "B" under it. An empty path gives
// this transform itself, and a missing name sets t to null, which ends the loop.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first match in sibling order wins. Objects waiting for destruction are passed over,
        // so a replacement of the same name is found at once.
        for (Transform* c : t->m_children)
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroyRequested()) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    // Removing first makes `index` the final position: in [A, B, C], moving A to 2 leaves [B, C]
    // and inserts at the end, giving [B, C, A].
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::Path() const {
    return m_parent ? m_parent->Path() + "/" + gameObject()->name() : gameObject()->name();
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf also holds for the transform itself, so this refuses self-parenting too. A loop
    // would make the walks up to the root endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Transform.SetParent: '" + gameObject()->name() +
                        "' cannot become a child of its own descendant");
        return;
    }
    // World values run through m_parent, so they must be read before the old link is cut.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(this);
        Scene* target = parent->gameObject()->scene();
        target->MoveRootHere(gameObject());
    }
    if (worldPositionStays) {
        m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPos) : worldPos;
        m_localRotation = m_parent ? (Quaternion::Inverse(m_parent->rotation()) * worldRot).normalized() : worldRot;
        const Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3::one();
        // Takes the parent's scale out: world scale 6 under a parent scale of 2 stores 3. A zero
        // parent axis cannot be divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    NotifyChanged();
    gameObject()->RefreshActivation();
}

void Transform::SetLocalPosition(const Vector3& p) {
    m_localPosition = p;
    NotifyChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    m_localRotation = q.normalized();
    NotifyChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    m_localScale = s;
    NotifyChanged();
}

Vector3 Transform::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(const Vector3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    NotifyChanged();
}

Quaternion Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(const Quaternion& q) {
    m_localRotation = (m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q).normalized();
    NotifyChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both values are stored before the one notification, so observers never see the new position
    // with the old rotation.
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    m_localRotation = (m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q).normalized();
    NotifyChanged();
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Transform::SetRight(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::right(), direction));
}

void Transform::SetUp(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::up(), direction)); }

// Points and vectors go through each level's own scale and rotation in turn (not the lossy
// scale): a parent mirrored with a negative scale must mirror its rotated children as well.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (10, 0, 0), local
    // (1, 0, 0) becomes (12, 0, 0) in the parent's space.
    const Vector3 inParent = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    const Vector3 inParent = m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the outermost ancestor first, then this level in reverse order: 12 minus position 10
    // is 2, and 2 divided by scale 2 is 1.
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vector3 d = Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition);
    const Vector3& s = m_localScale;
    // Zero scale has flattened the axis, so its coordinate comes back as 0 instead of being
    // divided by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::AddObserver(TransformObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Transform::RemoveObserver(TransformObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Transform::NotifyChanged() {
    ++m_changeCount;
    // Indexing with a fresh size check keeps the loop valid when a callback adds an observer and
    // the vector moves its storage.
    for (size_t i = 0; i < m_observers.size(); ++i) m_observers[i]->OnTransformChanged();
    for (Transform* c : m_children) c->NotifyChanged();
}

}  // namespace folio
