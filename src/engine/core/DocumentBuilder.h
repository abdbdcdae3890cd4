#pragma once
// Builds scene objects from document nodes (scene documents and templates share one node
// format; see SceneManager.h and Template.h). Building runs in two passes so that references
// between objects resolve: first every object and component is created, inactive, then every
// field is set. Activation is a separate last step. A fault anywhere aborts the whole build and
// leaves nothing behind: among them a template that includes itself (directly or through
// others; the message shows the chain) and objects nested deeper than k_MaxObjectDepth.

#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace folio {

class GameObject;
class Scene;
class Transform;
class Component;

class DocumentBuilder {
public:
    // Children and template instances, one inside the other, counted from a document's root.
    static constexpr int k_MaxObjectDepth = 100;

    // `source` names the document in error messages ("scenes/Page1.json").
    DocumentBuilder(Scene& scene, std::string source);
    ~DocumentBuilder();

    // Pass 1 for one top-level node: the object tree, inactive. `place` names it in errors.
    // Throws DocumentError.
    GameObject* CreateRoot(const nlohmann::json& node, Transform* parent, const std::string& place);
    // The same for the root node of a template: paths in its fields start at that root.
    GameObject* CreateTemplateRoot(const nlohmann::json& node, Transform* parent, const std::string& place);
    // Pass 2: every field of everything created so far. Throws DocumentError.
    void ApplyFields();
    // Sets each root's stored active flag, which runs Awake and OnEnable down the trees.
    void Activate();
    // Destroys everything created; nothing of it has run any callback.
    void Abort();

    const std::vector<GameObject*>& roots() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

struct DocumentError {
    std::string message;  // "<source>: <place>: <what is wrong>"
};

}  // namespace folio
