/*
 * Owns game objects in a slot list, with each object remembering its own index so that it can be
 * handed to another scene without a search. Releasing an object leaves a null in its slot, which
 * keeps the other indices valid until Compact closes the gaps and renumbers.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace folio {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_objects)
        if (o && !o->transform()->parent() && !o->IsDestroyRequested()) roots.push_back(o.get());
    return roots;
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o != nullptr; }));
}

GameObject* Scene::CreateObject(std::string_view name, Transform* parent) {
    GameObject* go = CreateInactiveObject(name, parent);
    // Activated last, once the object has its scene and parent.
    go->SetActive(true);
    return go;
}

GameObject* Scene::CreateInactiveObject(std::string_view name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->m_activeSelf = false;
    Adopt(std::move(owned));
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* go = object.get();
    go->m_scene = this;
    go->m_sceneSlot = m_objects.size();
    m_objects.push_back(std::move(object));
    // Children live in their root's scene.
    for (Transform* child : go->transform()->children()) {
        Scene* from = child->gameObject()->scene();
        // The recursive call brings the child's own children along in the same way.
        if (from != this) Adopt(from->Release(child->gameObject()));
    }
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto owned = std::move(m_objects[object->m_sceneSlot]);
    // Code that walks the list must expect nulls from here until Compact runs.
    m_hasGaps = true;
    return owned;
}

void Scene::MoveRootHere(GameObject* root) {
    Scene* from = root->scene();
    if (from != this) Adopt(from->Release(root));
}

void Scene::Compact() {
    if (!m_hasGaps) return;
    std::erase(m_objects, nullptr);
    // With slots A, null, C, the last object moves from index 2 to 1, and a stale slot would make
    // Release take the wrong entry.
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_sceneSlot = i;
    m_hasGaps = false;
}

}  // namespace folio
