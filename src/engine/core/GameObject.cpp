/*
 * Runs the activation lifecycle of a scene object and its components, and searches the scenes for
 * objects. RefreshActivation compares the wanted state with m_activeInHierarchy and hands over to
 * Activate or Deactivate, which call it again on the children, so a change travels down the tree.
 * A component gets Awake once, then OnEnable, then a place in the engine's start queue or update
 * list; m_awoken, m_enabledCalled and m_started record how far it has come. Those callbacks may
 * add components or switch objects on and off midway, so the loops go by index and check the flags
 * again.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

// The transform skips AttachComponent and is marked awoken and started, so no lifecycle callback
// runs for it. The object itself begins with m_activeInHierarchy false, and becomes active through
// its first RefreshActivation.
GameObject::GameObject(std::string_view name) : m_name(name) {
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_gameObject = this;
    t->m_awoken = true;
    t->m_started = true;
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

int GameObject::childCount() const { return m_transform->childCount(); }
GameObject* GameObject::childAt(int index) const { return m_transform->GetChild(index)->gameObject(); }
GameObject* GameObject::parentObject() const {
    return m_transform->parent() ? m_transform->parent()->gameObject() : nullptr;
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    // A parent decides the scene; the engine is asked for the active one only when there is no
    // parent.
    Scene& scene = parent ? *parent->gameObject()->scene() : Engine::Instance().scenes().activeScene();
    return scene.CreateObject(name, parent);
}

void GameObject::SetActive(bool active) {
    // Under an inactive parent a change here only records the wish: SetActive(true) sets
    // m_activeSelf, RefreshActivation still finds false on both sides, and the callbacks wait
    // until the parent is activated.
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const Transform* p = m_transform->parent();
    // One step up is enough, because the parent's flag already includes its own ancestors. This
    // relies on Activate and Deactivate setting their flag before they visit the children.
    const bool shouldBeActive = m_activeSelf && (!p || p->gameObject()->m_activeInHierarchy);
    if (shouldBeActive == m_activeInHierarchy) return;
    if (shouldBeActive) Activate();
    else Deactivate();
}

void GameObject::Activate() {
    const Engine::DispatchScope scope;
    // Set before any callback, so that a component added from an Awake is awoken and enabled by
    // AttachComponent at once; the loop then reaches it and finds both flags set.
    m_activeInHierarchy = true;
    Engine& engine = Engine::Instance();
    // Index loop: a component's Awake may add components to this object.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) {
        // A plain pointer, since an added component may move the vector's storage but not the
        // component.
        Component* c = m_components[i].get();
        // The transform has no lifecycle; listed, it would cost three empty calls per frame.
        if (c == m_transform || c->IsDestroyRequested()) continue;
        if (!c->m_awoken) {
            // Marked before the call, so that a nested activation cannot run Awake twice.
            c->m_awoken = true;
            c->Awake();
            if (!m_activeInHierarchy) return;  // Awake deactivated us
        }
        // Read after Awake, which may have disabled its own component. Setting m_enabledCalled
        // first lets a Deactivate from inside OnEnable pair it with OnDisable.
        if (c->m_enabled && !c->m_enabledCalled) {
            c->m_enabledCalled = true;
            engine.Enabling(c);
            c->OnEnable();
            // On a later activation the component has started already and goes straight back to
            // updates.
            if (c->m_started) engine.ListForUpdates(c);
            else engine.QueueStart(c);
        }
    }
    // A copy, because callbacks in a child may reparent objects and change the list.
    const std::vector<Transform*> children = m_transform->children();
    for (Transform* child : children)
        if (m_activeInHierarchy) child->gameObject()->RefreshActivation();
}

void GameObject::Deactivate() {
    const Engine::DispatchScope scope;
    m_activeInHierarchy = false;
    Engine& engine = Engine::Instance();
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        // Unlisting and stopping routines apply to disabled components too; only OnDisable depends
        // on an earlier OnEnable.
        engine.UnlistForUpdates(c);
        engine.routines().StopAll(c);
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            engine.Disabled(c);
            c->OnDisable();
        }
    }
    const std::vector<Transform*> children = m_transform->children();
    for (Transform* child : children) child->gameObject()->RefreshActivation();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    const Engine::DispatchScope scope;
    Component* c = component.get();
    c->m_gameObject = this;
    // AddComponent has narrowed the hooks already. A component that still has k_All gets them from
    // its type, or keeps k_All when it has no type info.
    if (c->m_hooks == ComponentHooks::k_All)
        if (const TypeInfo* type = c->typeInfo())
            c->m_hooks = type->hooks & ComponentHooks::k_All;  // made by its type's factory
    m_componentHooks |= c->m_hooks;
    // Stored before Awake, so that GetComponent finds it from there. On an inactive object this is
    // all that happens, and Activate does the rest later.
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) {
        c->m_awoken = true;
        c->Awake();
        // Awake may have deactivated the object, disabled or destroyed the component, or caused it
        // to be enabled already, so all of this is tested afterwards.
        if (m_activeInHierarchy && c->m_enabled && !c->m_enabledCalled && !c->IsDestroyRequested()) {
            c->m_enabledCalled = true;
            Engine::Instance().Enabling(c);
            c->OnEnable();
            Engine::Instance().QueueStart(c);
        }
    }
    return c;
}

namespace {
// For "UI/Panel/Title" the root must be named "UI", and "Panel/Title" is looked up below its
// transform. Roots that share the name are tried in turn until one has an active object at that
// path.
GameObject* FindByPath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        // Returning leaves only the current scene, so this check keeps a later scene from
        // replacing the match.
        if (found) return;
        for (GameObject* root : s.GetRootGameObjects()) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            Transform* t =
                slash == std::string_view::npos ? root->transform() : root->transform()->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) {
                found = t->gameObject();
                return;
            }
        }
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath);
    GameObject* found = nullptr;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            // The walk visits the remaining objects as well; testing `found` first keeps the first
            // match.
            if (!found && go.activeInHierarchy() && !go.IsDestroyRequested() && go.name() == nameOrPath) found = &go;
        });
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            if (!found && go.activeInHierarchy() && !go.IsDestroyRequested() && go.CompareTag(tag)) found = &go;
        });
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            if (go.activeInHierarchy() && !go.IsDestroyRequested() && go.CompareTag(tag)) out.push_back(&go);
        });
    });
    return out;
}

}  // namespace folio
