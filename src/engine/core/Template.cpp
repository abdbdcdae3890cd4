/*
 * Parses template documents into shared, read-only JSON trees and builds scene objects from them.
 * Load looks in the cache, then reads the file and hands its text to FromText. Instantiate runs a
 * DocumentBuilder over the tree: create the root, name and place it, apply fields, activate.
 */
#include "engine/core/Template.h"

#include "engine/core/DocumentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <map>

namespace folio {

namespace {
// The transparent comparator lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> s_cache;
    return s_cache;
}
}  // namespace

std::shared_ptr<const Template> Template::FromText(std::string_view name, std::string_view jsonText,
                                                   std::string_view source) {
    JsonDocument doc = ParseJsonDocument(jsonText, source);
    if (!doc) {
        Debug::LogError(doc.error);
        return nullptr;
    }
    if (!doc.value.is_object()) {
        Debug::LogError(std::string(source) + ": a template must be one JSON object");
        return nullptr;
    }
    auto node = std::make_shared<const nlohmann::json>(std::move(doc.value));
    return std::make_shared<const Template>(std::string(name), std::string(source), std::move(node));
}

std::shared_ptr<const Template> Template::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string resource = "templates/" + std::string(name);
    auto text = Resources::LoadText(resource);
    if (!text) return nullptr;
    auto t = FromText(name, *text, resource + ".json");
    // Failures are not cached, so a later Load tries the file again.
    if (t) cache.emplace(std::string(name), t);
    return t;
}

// Templates still held through a handle live on; only the cache's references go.
void Template::ClearCache() { Cache().clear(); }

// A document without "active" counts as active.
bool Template::active() const { return m_node->value("active", true); }

GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // A parent decides the scene, so parent and child do not end up in different ones.
    Scene& scene = parent ? *parent->gameObject()->scene() : Engine::Instance().scenes().activeScene();
    DocumentBuilder builder(scene, source.source());
    try {
        GameObject* root = builder.CreateTemplateRoot(source.node(), parent, "template " + source.name());
        // A name stored in the document wins over the template's own.
        if (!source.node().contains("name")) root->SetName(source.name());
        // Placed before Activate, so code that activation runs already finds the object at its
        // world position.
        root->transform()->SetPositionAndRotation(position, rotation);
        builder.ApplyFields();
        builder.Activate();
        return root;
    } catch (const DocumentError& e) {
        // Drops what was built so far, so a failed call returns null without leaving a partial
        // copy.
        builder.Abort();
        Debug::LogError(e.message);
        return nullptr;
    }
}

GameObject* Instantiate(const TemplateHandle& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!source) {
        Debug::LogError("Instantiate: no template");
        return nullptr;
    }
    return Instantiate(*source, position, rotation, parent);
}

}  // namespace folio
