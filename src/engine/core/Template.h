#pragma once
// Templates: object trees stored as JSON documents under templates/ (the same node format as
// scene documents), built into scene objects by Instantiate.

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace folio {

class GameObject;
class Transform;

class Template {
public:
    // The parsed document of templates/NAME.json, cached; null (with a logged error naming the
    // file and the fault) when it is missing or malformed.
    static std::shared_ptr<const Template> Load(std::string_view name);
    // A template from a document in memory (tests, Tiled tiles); `source` names it in errors.
    static std::shared_ptr<const Template> FromText(std::string_view name, std::string_view jsonText,
                                                    std::string_view source);
    // Forgets cached templates (after the asset root changes).
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::string& source() const { return m_source; }
    const nlohmann::json& node() const { return *m_node; }
    // Whether the template's root is stored active.
    bool active() const;

    Template(std::string name, std::string source, std::shared_ptr<const nlohmann::json> node)
        : m_name(std::move(name)), m_source(std::move(source)), m_node(std::move(node)) {}

private:
    std::string m_name, m_source;
    std::shared_ptr<const nlohmann::json> m_node;
};

using TemplateHandle = std::shared_ptr<const Template>;

// Builds a copy of the template at `position` / `rotation` (world), under `parent` if given,
// in the parent's scene or the active scene. The copy is active unless the template is stored
// inactive, and is named after the template. Null, with a logged error, when it cannot be built.
GameObject* Instantiate(const Template& source, const Vector3& position = {},
                        const Quaternion& rotation = Quaternion::identity(), Transform* parent = nullptr);
GameObject* Instantiate(const TemplateHandle& source, const Vector3& position = {},
                        const Quaternion& rotation = Quaternion::identity(), Transform* parent = nullptr);

}  // namespace folio
