#pragma once
// Loading and unloading scenes, objects that survive loads, and finding objects.
//
// A scene name stands for scenes/NAME with one of the registered document formats: ".json"
// scene documents always, Tiled maps (".tmj") once the map loader has registered. A single load
// replaces every loaded scene except the objects kept with DontDestroyOnLoad; an additive load
// adds the scene beside the others. Synchronous loads take effect at the end of the current
// frame (at once outside a frame); asynchronous ones build a few objects each frame and
// activate the scene when all are built.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

class GameObject;
class Scene;
class Component;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone() const { return m_status->done; }
    // 0..0.9 while building, 1 when done.
    float progress() const { return m_status->progress; }
    // False holds a built scene back (progress 0.9) until set true again.
    bool allowSceneActivation = true;
    // Set when the load failed; isDone is then true.
    bool failed() const { return m_status->failed; }

    // co_await op; inside a routine waits until it is done.
    bool await_ready() const noexcept { return m_status->done; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    friend class SceneManager;
    // Shared, because a compiler may await a copy of the operation (GCC 12 copies even an
    // lvalue into the routine's frame).
    struct Status {
        bool done = false, failed = false;
        float progress = 0;
    };
    std::shared_ptr<Status> m_status = std::make_shared<Status>();
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Turns a document's text into a scene document (JSON object tree); throws
    // std::runtime_error with a message naming the place at fault.
    using Converter = std::function<nlohmann::json(std::string_view text, const std::string& source)>;
    static void RegisterFormat(std::string_view extension, Converter converter);

    Scene& activeScene();
    void SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    // The scene that holds objects kept across loads.
    Scene& persistentScene() { return *m_persistent; }

    // False (with a logged error naming the file and the place) when the scene is missing or
    // malformed; nothing of it is then built and the loaded scenes stay as they are. Asked for
    // inside a frame, only a missing or unparsable file shows here; faults found while building
    // at the end of the frame show in the log alone.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame; done then.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // Builds a scene document into `scene` at once, roots activated afterwards. False with
    // `error` set (file and place) when it is malformed; nothing half-built is left behind.
    static bool BuildDocument(Scene& scene, const nlohmann::json& document, const std::string& source,
                              std::string& error);

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Every loaded scene, the persistent one last.
    template <class F>
    void ForEachScene(F&& f) const {
        for (const auto& s : m_scenes) f(*s);
        f(*m_persistent);
    }

    // Runs the deferred loads and unloads (the engine calls this at the end of the frame).
    void ProcessPending();
    // Advances asynchronous loads by one frame's share of work.
    void StepAsync();

    Scene& CreateScene(std::string_view name);

private:
    struct PendingLoad;
    bool Prepare(std::string_view name, LoadSceneMode mode, PendingLoad& out);
    void Finish(PendingLoad& load);
    void UnloadNow(Scene& scene);

    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    std::vector<std::unique_ptr<PendingLoad>> m_pending;
    std::vector<std::pair<Scene*, std::shared_ptr<AsyncOperation>>> m_pendingUnloads;
    int m_nextHandle = 1;
};

// Keeps a root object (and its children) alive across single loads.
void DontDestroyOnLoad(GameObject* object);

// The first active component of type T in the loaded scenes, in scene and creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace folio

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace folio {

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        if (found) return;
        s.ForEachObject([&](const GameObject& go) {
            if (found || go.IsDestroyRequested() || (!includeInactive && !go.activeInHierarchy())) return;
            if (T* c = go.GetComponent<T>()) found = c;
        });
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
        s.ForEachObject([&](const GameObject& go) {
            if (go.IsDestroyRequested() || (!includeInactive && !go.activeInHierarchy())) return;
            go.GetComponents<T>(out);
        });
    });
    return out;
}

}  // namespace folio
