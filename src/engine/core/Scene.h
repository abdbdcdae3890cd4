#pragma once
// A loaded scene: the objects it owns, in creation order.

#include <memory>
#include <string>
#include <vector>

namespace folio {

class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }

    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object, creation order; destroyed ones are skipped.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : m_objects)
            if (o) f(*o);
    }
    size_t objectCount() const;

    // A new active root object (or a child of `parent`, which must belong to this scene).
    GameObject* CreateObject(std::string_view name, Transform* parent = nullptr);
    // Same, but the object starts inactive so that a builder can fill it before activation.
    GameObject* CreateInactiveObject(std::string_view name, Transform* parent = nullptr);

    // Moves a root object (with its children) from its scene into this one.
    void MoveRootHere(GameObject* root);

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void Compact();

    std::string m_name;
    int m_handle;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;  // null slots after destruction
    bool m_hasGaps = false;
};

}  // namespace folio
