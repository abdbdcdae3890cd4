#pragma once
// A scene object: name, tag, layer, active flag, a Transform and the components it owns.
// Scenes own their objects; create them with GameObject::Create or Instantiate.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // A new active object at the origin: a root of the active scene, or a child of `parent`
    // (in the parent's scene).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const override { return m_name; }
    void SetName(std::string_view name) { m_name = std::string(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string_view tag) { m_tag = std::string(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable on this object and its active
    // descendants, parents before children; deactivating runs OnDisable and stops routines.
    void SetActive(bool active);

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    // Adds a component. On an active object it is awoken and enabled at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->m_hooks = k_HooksOf<T>;
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    // The first component of type T (or derived), in the order they were added.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    }
    // Depth first, this object first. Inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // The ComponentHooks of every component it has had: none set means no component of it
    // listens for those.
    unsigned componentHooks() const { return m_componentHooks; }
    // The hierarchy seen from the object side (the Transform holds it).
    int childCount() const;
    GameObject* childAt(int index) const;
    GameObject* parentObject() const;

    // Active objects only. A name containing '/' is a path from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    explicit GameObject(std::string_view name);

    // Brings activeInHierarchy in line with the parents after a change above or here.
    void RefreshActivation();
    void Activate();
    void Deactivate();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    Scene* m_scene = nullptr;
    size_t m_sceneSlot = 0;  // index in the scene's object list
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    unsigned m_componentHooks = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < childCount(); ++i)
        if (T* t = childAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    GetComponents<T>(out);
    for (int i = 0; i < childCount(); ++i) childAt(i)->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

}  // namespace folio
