#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// World values are computed through the parents on demand.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace folio {

// Told whenever the world pose of an observed transform changes (by its own setters or a
// parent's); physics bodies use this to follow their transform at once.
class TransformObserver {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformObserver() = default;
};

class Transform final : public Component {
public:
    Transform* parent() const { return m_parent; }
    // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    // A null parent makes the object a root of its scene. Cycles are refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // A descendant by a path of child names, "A/B"; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself as well
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // "Root/Child/This"
    std::string Path() const;

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the local scales up the hierarchy (no shear).
    Vector3 lossyScale() const;
    // Sets position and rotation together with one change notification.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    // Turns the object so that its local x (or y) axis points along `direction`.
    void SetRight(const Vector3& direction);
    void SetUp(const Vector3& direction);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
    // Like TransformPoint without the translation: scale and rotation only.
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    // Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }
    // Rotates position and orientation about `point` (world) by `degrees` about `axis`.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    void AddObserver(TransformObserver* observer);
    void RemoveObserver(TransformObserver* observer);
    // Goes up whenever the world pose may have changed (a setter here or on a parent, a new
    // parent): world data derived from the pose, kept with this count, still holds while the
    // count is the same.
    uint64_t changeCount() const { return m_changeCount; }

private:
    friend class GameObject;
    friend class Engine;
    void NotifyChanged();
    void DetachFromParent();

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    std::vector<TransformObserver*> m_observers;
    uint64_t m_changeCount = 0;
};

}  // namespace folio
