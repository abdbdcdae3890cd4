/*
 * Queues scene loads and unloads and applies them in ProcessPending, so that scenes are not torn
 * down in the middle of a frame. LoadScene and LoadSceneAsync read and parse the document in
 * Prepare and append a PendingLoad; StepAsync builds the asynchronous ones in portions,
 * ProcessPending the others in one go. Finish then swaps the scene in: a single load unloads the
 * old scenes before the new objects are activated. Callers follow a request through the status
 * that their AsyncOperation shares with the queue.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/DocumentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace folio {

namespace {
using json = nlohmann::json;

// Objects built per frame by an asynchronous load.
constexpr size_t k_AsyncObjectsPerFrame = 64;

// Held in a function-local static, so a format can be registered during static initialisation of
// another file.
std::vector<std::pair<std::string, SceneManager::Converter>>& Formats() {
    static std::vector<std::pair<std::string, SceneManager::Converter>> s_formats;
    return s_formats;
}

json ParseSceneDocument(std::string_view text, const std::string& source) {
    JsonDocument doc = ParseJsonDocument(text, source);
    if (!doc) throw std::runtime_error(doc.error);
    return std::move(doc.value);
}
}  // namespace

void AsyncOperation::await_suspend(Routine::Handle h) const {
    // The lambda holds its own reference to the status, so the wait still works when the
    // AsyncOperation is gone before the load ends.
    WaitUntil([status = m_status] { return status->done; }).await_suspend(h);
}

// One queued load. Scene and builder stay null until building starts, and built also turns true
// after a failure, which lets ProcessPending take the entry off the queue.
struct SceneManager::PendingLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    json document;
    std::string source;
    std::shared_ptr<AsyncOperation> op;
    Scene* scene = nullptr;  // the scene being built
    std::unique_ptr<DocumentBuilder> builder;
    size_t nextNode = 0;
    bool built = false;
    bool async = false;
};

SceneManager::SceneManager() {
    // The persistent scene lives outside m_scenes, so name lookup, sceneCount and single loads
    // pass it by. It takes handle 0; created scenes count from 1.
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    m_persistent->m_loaded = true;
    Scene& first = CreateScene("Untitled");
    first.m_loaded = true;
    m_active = &first;
}

// Defined here because destroying m_pending needs the complete PendingLoad.
SceneManager::~SceneManager() = default;

void SceneManager::RegisterFormat(std::string_view extension, Converter converter) {
    auto& f = Formats();
    // Registering an extension again replaces its converter and moves it to the end of the search
    // order: .a, .b, .a leaves .b, .a.
    std::erase_if(f, [&](const auto& e) { return e.first == extension; });
    f.emplace_back(std::string(extension), std::move(converter));
}

// The scene starts unloaded, so GetSceneByName skips it until m_loaded is set. The reference
// survives growth of m_scenes because the vector holds pointers.
Scene& SceneManager::CreateScene(std::string_view name) {
    m_scenes.push_back(std::make_unique<Scene>(std::string(name), m_nextHandle++));
    return *m_scenes.back();
}

Scene& SceneManager::activeScene() { return *m_active; }
void SceneManager::SetActiveScene(Scene& scene) { m_active = &scene; }

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const { return static_cast<int>(m_scenes.size()); }
Scene* SceneManager::GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? m_scenes[static_cast<size_t>(index)].get() : nullptr;
}

bool SceneManager::Prepare(std::string_view name, LoadSceneMode mode, PendingLoad& out) {
    out.name = std::string(name);
    out.mode = mode;
    const std::string base = "scenes/" + std::string(name);
    std::optional<std::filesystem::path> file;
    const Converter* converter = nullptr;
    // Registered formats are tried in order and come before the plain .json fallback, so with both
    // files present the converter's one wins.
    for (const auto& [ext, conv] : Formats()) {
        if ((file = Resources::Resolve(base + ext))) {
            out.source = base + ext;
            converter = &conv;
            break;
        }
    }
    if (!file) {
        if ((file = Resources::Resolve(base + ".json"))) out.source = base + ".json";
    }
    if (!file) {
        Debug::LogError("Scene '" + std::string(name) + "' not found under " + Resources::Root().string() + "/scenes");
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        out.document = converter ? (*converter)(text.str(), out.source) : ParseSceneDocument(text.str(), out.source);
        // The key is checked before the non-const operator[], which would insert a null for a
        // missing one. StepAsync and ProcessPending rely on this list being there.
        if (!out.document.is_object() || !out.document.contains("objects") || !out.document["objects"].is_array())
            throw std::runtime_error(out.source + ": a scene document needs an \"objects\" list");
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return false;
    }
    return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    if (!Prepare(name, mode, *load)) return false;
    // Keeps a second reference to the operation, since ProcessPending destroys the PendingLoad
    // before failed() is read.
    const auto op = load->op = std::make_shared<AsyncOperation>();
    m_pending.push_back(std::move(load));
    if (Engine::Instance().inFrame()) return true;
    ProcessPending();
    return !op->failed();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    auto op = std::make_shared<AsyncOperation>();
    if (!Prepare(name, mode, *load)) {
        op->m_status->done = op->m_status->failed = true;
        return op;
    }
    load->op = op;
    load->async = true;
    m_pending.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* s = GetSceneByName(name);
    if (!s) {
        Debug::LogWarning("UnloadSceneAsync: no loaded scene '" + std::string(name) + "'");
        op->m_status->done = op->m_status->failed = true;
        return op;
    }
    m_pendingUnloads.emplace_back(s, op);
    return op;
}

// Creates all roots, then applies their fields, and activates only after both have succeeded, so a
// malformed document is aborted before any of its roots is activated.
bool SceneManager::BuildDocument(Scene& scene, const nlohmann::json& document, const std::string& source,
                                 std::string& error) {
    DocumentBuilder builder(scene, source);
    try {
        const json& objects = document.at("objects");
        for (size_t i = 0; i < objects.size(); ++i)
            builder.CreateRoot(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
        builder.ApplyFields();
    } catch (const DocumentError& e) {
        builder.Abort();
        error = e.message;
        return false;
    } catch (const json::exception& e) {
        builder.Abort();
        error = source + ": " + e.what();
        return false;
    }
    builder.Activate();
    return true;
}

void SceneManager::UnloadNow(Scene& scene) {
    Engine& engine = Engine::Instance();
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots)  // an OnDestroy may take other roots with it
        if (GameObject* go = root.get()) engine.DestroyImmediate(go);
    // Cleared before the event, so listeners can still read the scene but GetSceneByName no longer
    // finds it.
    scene.m_loaded = false;
    sceneUnloaded.Invoke(scene);
    // Looked up after the callbacks, which may have changed m_scenes. The local owner keeps the
    // scene alive until m_active has moved off it.
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    m_scenes.erase(it);
    if (m_active == &scene) m_active = m_scenes.empty() ? &CreateScene("Untitled") : m_scenes.front().get();
}

void SceneManager::StepAsync() {
    for (auto& load : m_pending) {
        if (!load->async || load->built) continue;
        if (!load->builder) {
            load->scene = &CreateScene(load->name);
            load->builder = std::make_unique<DocumentBuilder>(*load->scene, load->source);
        }
        const json& objects = load->document["objects"];
        try {
            // With 150 objects the steps stop at 64, 128 and 150, giving progress 0.384, 0.768 and
            // 0.9; the third step also applies the fields.
            for (size_t n = 0; n < k_AsyncObjectsPerFrame && load->nextNode < objects.size(); ++n, ++load->nextNode)
                load->builder->CreateRoot(objects[load->nextNode], nullptr,
                                          "objects[" + std::to_string(load->nextNode) + "]");
            if (load->nextNode >= objects.size()) {
                load->builder->ApplyFields();
                load->built = true;
            }
        } catch (const DocumentError& e) {
            Debug::LogError(e.message);
            load->builder->Abort();
            load->op->m_status->failed = true;
            // Counts as built so that a failed load cannot block the queue; ProcessPending then
            // sets done and removes the scene.
            load->built = true;
        }
        load->op->m_status->progress =
            objects.empty() ? 0.9f : 0.9f * static_cast<float>(load->nextNode) / objects.size();
    }
}

void SceneManager::Finish(PendingLoad& load) {
    // The load is still in m_pending here, so its own scene counts as building and survives the
    // sweep.
    if (load.mode == LoadSceneMode::Single) {
        // Scenes that later loads are still building stay; their loads replace this one.
        auto building = [&](const Scene* s) {
            return std::any_of(m_pending.begin(), m_pending.end(), [&](const auto& p) { return p->scene == s; });
        };
        // Collected first because UnloadNow erases from m_scenes.
        std::vector<Scene*> old;
        for (const auto& s : m_scenes)
            if (!building(s.get())) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(*s);
    }
    // Marked loaded, and for a single load active, before Activate, so code that activation runs
    // already sees this state.
    load.scene->m_loaded = true;
    if (load.mode == LoadSceneMode::Single) m_active = load.scene;
    load.builder->Activate();
    load.op->m_status->progress = 1;
    // Set before the event, so listeners find the operation done.
    load.op->m_status->done = true;
    sceneLoaded.Invoke(*load.scene, load.mode);
}

void SceneManager::ProcessPending() {
    for (auto& [scene, op] : m_pendingUnloads) {
        // The same scene may be queued twice; the second request finds no match, does not touch
        // the pointer and is still marked done.
        if (std::any_of(m_scenes.begin(), m_scenes.end(), [s = scene](const auto& p) { return p.get() == s; }))
            UnloadNow(*scene);
        op->m_status->done = true;
        op->m_status->progress = 1;
    }
    m_pendingUnloads.clear();

    // Loads are finished in the order they were asked for; a later one waits for an earlier
    // asynchronous one that is still building.
    while (!m_pending.empty()) {
        PendingLoad& load = *m_pending.front();
        if (!load.async) {
            load.scene = &CreateScene(load.name);
            load.builder = std::make_unique<DocumentBuilder>(*load.scene, load.source);
            try {
                const json& objects = load.document["objects"];
                for (size_t i = 0; i < objects.size(); ++i)
                    load.builder->CreateRoot(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
                load.builder->ApplyFields();
            } catch (const DocumentError& e) {
                Debug::LogError(e.message);
                load.builder->Abort();
                load.op->m_status->failed = true;
            }
            load.built = true;
        }
        // A failed load passes even with allowSceneActivation false, since there is nothing to
        // hold back.
        if (!load.built || (!load.op->m_status->failed && !load.op->allowSceneActivation)) break;
        // Finish is skipped on failure, so the scenes already loaded stay and only the half-built
        // one goes.
        if (load.op->m_status->failed) {
            load.op->m_status->done = true;
            auto it =
                std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& p) { return p.get() == load.scene; });
            if (it != m_scenes.end()) m_scenes.erase(it);
        } else {
            Finish(load);
        }
        m_pending.erase(m_pending.begin());
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Given a child, the whole tree under its root moves, after a warning.
    Transform* root = object->transform()->root();
    if (root != object->transform())
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping '" + root->gameObject()->name() +
                          "'");
    GameObject* go = root->gameObject();
    Scene& persistent = Engine::Instance().scenes().persistentScene();
    if (go->scene() == &persistent) return;
    persistent.MoveRootHere(go);
}

}  // namespace folio
