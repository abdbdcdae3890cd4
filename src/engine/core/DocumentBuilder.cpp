/*
 * Turns parsed JSON nodes into scene objects. CreateNode walks a node recursively, makes inactive
 * objects, attaches their components and queues every component field as a PendingField that holds
 * the target, the JSON value and the Context its references resolve in. ApplyFields later drains
 * that queue, when all the objects a path may name exist. The passes share the state in Impl: the
 * roots with their active flags, the list of created objects, the queue and the contexts. Callers
 * create all top-level nodes first, then call ApplyFields, then Activate; Abort undoes a build
 * that failed before activation.
 */
#include "engine/core/DocumentBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <map>

namespace folio {

namespace {

using json = nlohmann::json;

// Where a reference in a document points: inside a template, paths start at its root; in a
// scene, at a root object of the scene being built (or one already loaded).
class Context : public FieldContext {
public:
    // A non-null templateRoot selects template mode, in which ResolveObject returns before it
    // reads the scene roots. With null, paths begin with the name of a root object.
    Context(const std::vector<GameObject*>* sceneRoots, GameObject* templateRoot)
        : m_sceneRoots(sceneRoots), m_root(templateRoot) {}
    GameObject* ResolveObject(std::string_view path) const override {
        if (m_root) {
            if (path == ".") return m_root;
            Transform* t = m_root->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        // "Menu/Panel/Title" splits into the root name "Menu" and the rest "Panel/Title", which
        // Find follows from that root. A plain "Menu" has no slash, so the whole path is the root
        // name and the root itself is the result.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        auto descend = [&](GameObject* root) -> GameObject* {
            if (root->name() != rootName) return nullptr;
            if (slash == std::string_view::npos) return root;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        };
        // Several roots may share a name. The first, in document order, under which the rest of
        // the path also resolves wins, and the document's own roots come before those of loaded
        // scenes.
        for (GameObject* r : RootsNamed(rootName))
            if (GameObject* g = descend(r)) return g;
        GameObject* found = nullptr;
        // The walk over the scenes has no early exit, so the test on `found` is what keeps the
        // first match.
        Engine::Instance().scenes().ForEachScene([&](const Scene& s) {
            for (GameObject* r : s.GetRootGameObjects())
                if (!found) found = descend(r);
        });
        return found;
    }

private:
    // The document's roots by name, indexed as they come: a scene refers to its objects by
    // name many times over, and a scan of all roots per reference made loading quadratic.
    const std::vector<GameObject*>& RootsNamed(std::string_view name) const {
        // Indexing goes on where the last call stopped, so each root is filed once, under the name
        // it has at that moment. CreateNode lists a root before it sets its name, so resolving
        // during pass 1 could file it under the placeholder name; ApplyFields runs after the names
        // are set.
        for (; m_indexed < m_sceneRoots->size(); ++m_indexed) {
            GameObject* r = (*m_sceneRoots)[m_indexed];
            m_rootsByName[r->name()].push_back(r);
        }
        // The function returns a reference, so the empty result needs storage that outlives the
        // call.
        static const std::vector<GameObject*> k_None;
        const auto it = m_rootsByName.find(name);
        return it == m_rootsByName.end() ? k_None : it->second;
    }

    const std::vector<GameObject*>* m_sceneRoots;
    GameObject* m_root;
    // std::less<> lets find() take a string_view without building a std::string for each lookup.
    // The index is mutable because ResolveObject is const and fills it on demand.
    mutable std::map<std::string, std::vector<GameObject*>, std::less<>> m_rootsByName;
    mutable size_t m_indexed = 0;
};

// Points into the document, which outlives the build; the owner's place is shared by its fields
// and only spelled out when one is at fault.
struct PendingField {
    // Weak, as the component may be gone by pass 2; ApplyFields then skips the field.
    Ref<Component> target;
    std::string field;
    const json* value;
    std::shared_ptr<const std::string> owner;  // "<place> Type", the field follows after a '.'
    const Context* ctx;
    std::string place() const { return *owner + "." + field; }
};

// Matches through IsA, so naming a base type finds a component of a derived type; the first in
// component order is taken. Null means either an unregistered type name or no such component on
// the object.
Component* FindComponentByTypeName(GameObject& go, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    for (const auto& c : go.components()) {
        const TypeInfo* t = c->typeInfo();
        if (t && t->IsA(*type)) return c.get();
    }
    return nullptr;
}

}  // namespace

struct DocumentBuilder::Impl {
    Scene& scene;
    std::string source;
    std::vector<GameObject*> roots;
    // Runs parallel to `roots`, index for index: the flag Activate applies to each root once the
    // fields are set.
    std::vector<bool> rootActive;
    // Every object made, including those inside templates, with parents ahead of their children.
    // Abort relies on this list.
    std::vector<Ref<GameObject>> created;
    std::vector<PendingField> fields;
    // Held by pointer so that a Context keeps its address while the vector grows;
    // PendingField::ctx points at it.
    std::vector<std::unique_ptr<Context>> contexts;
    std::vector<TemplateHandle> templates;  // their nodes hold field values until pass 2
    const Context* sceneContext;
    std::vector<std::string> templateChain;  // templates being built, outermost first
    int depth = 0;                           // objects being built, one inside the other

    Impl(Scene& s, std::string src) : scene(s), source(std::move(src)) {
        // The context keeps the address of `roots`, not a copy, so roots added later are found
        // too. Impl must therefore stay where it was constructed.
        contexts.push_back(std::make_unique<Context>(&roots, nullptr));
        sceneContext = contexts.back().get();
    }

    // DocumentError does not derive from std::exception, so it passes through the std::exception
    // handlers in this file without being wrapped a second time.
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        throw DocumentError{source + ": " + place + ": " + what};
    }

    // Makes error places readable, as in "/children[2] 'Door'". AddChildren calls this before
    // CreateNode has checked the node's type; contains() is false on anything but an object, so
    // such a node just gets no label.
    static std::string NodeLabel(const json& node) {
        if (node.contains("name") && node["name"].is_string()) return " '" + node["name"].get<std::string>() + "'";
        if (node.contains("template") && node["template"].is_string())
            return " (template " + node["template"].get<std::string>() + ")";
        return {};
    }

    template <class T>
    T Read(const json& node, const char* key, const std::string& place) const {
        try {
            return node.at(key).get<T>();
        } catch (const std::exception& e) {
            Fail(place, std::string("'") + key + "': " + e.what());
        }
    }

    // Touches only what the node mentions. A template instance passes through here twice, first
    // with the template's root node and then with its own, so whatever the instance leaves out
    // keeps the template's value.
    void ApplyObjectSettings(GameObject& go, const json& node, const std::string& place) const {
        if (node.contains("name")) go.SetName(Read<std::string>(node, "name", place));
        if (node.contains("tag")) go.SetTag(Read<std::string>(node, "tag", place));
        if (node.contains("layer")) {
            const json& l = node["layer"];
            // Stays -1 when the value is neither an integer nor a string, so the range check below
            // refuses that case as well.
            int layer = -1;
            if (l.is_number_integer()) layer = l.get<int>();
            else if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
            if (layer < 0 || layer >= Layers::k_Count) Fail(place, "unknown layer " + l.dump());
            go.SetLayer(layer);
        }
        Transform* t = go.transform();
        if (node.contains("position")) t->SetLocalPosition(Read<Vector3>(node, "position", place));
        if (node.contains("rotation")) t->SetLocalRotation(Read<Quaternion>(node, "rotation", place));
        if (node.contains("scale")) {
            Vector3 s = Read<Vector3>(node, "scale", place);
            // A scale of [2, 3] becomes (2, 3, 1), so a flat scale leaves depth unchanged.
            if (node["scale"].is_array() && node["scale"].size() == 2) s.z = 1;
            t->SetLocalScale(s);
        }
    }

    void AddComponents(GameObject& go, const json& list, const std::string& place, const Context* ctx) {
        if (!list.is_array()) Fail(place, "'components' must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string cplace = place + " components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(cplace, "a component needs a \"type\"");
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) Fail(cplace, "unknown component type '" + typeName + "'");
            if (!type->factory) Fail(cplace, "component type '" + typeName + "' cannot be created");
            Component* comp = go.AttachComponent(type->factory());
            const auto owner = std::make_shared<const std::string>(cplace + " " + typeName);
            for (const auto& [key, value] : c.items()) {
                if (key == "type") continue;
                // "enabled" belongs to the component itself and is set at once, while its object
                // is still inactive. Like "type", it is a reserved key and does not reach
                // SetField.
                if (key == "enabled") {
                    if (!value.is_boolean()) Fail(cplace, "'enabled' must be true or false");
                    comp->SetEnabled(value.get<bool>());
                    continue;
                }
                fields.push_back({comp, key, &value, owner, ctx});
            }
        }
    }

    void AddChildren(GameObject& go, const json& list, const std::string& place, const Context* ctx) {
        // Children are passed on as non-roots: they get no entry in `roots` and come alive through
        // their parent.
        if (!list.is_array()) Fail(place, "'children' must be a list");
        for (size_t i = 0; i < list.size(); ++i)
            CreateNode(list[i], go.transform(), place + "/children[" + std::to_string(i) + "]" + NodeLabel(list[i]),
                       ctx, false);
    }

    // Overrides of a template instance: "Component.field" on the instance root, or
    // "Child/Path/Component.field" on a descendant.
    void AddOverrides(GameObject& root, const json& overrides, const std::string& place, const Context* ctx) {
        if (!overrides.is_object()) Fail(place, "'fields' must be an object of \"Component.field\": value");
        for (const auto& [key, value] : overrides.items()) {
            // "Panel/Title/Label.font.size" splits at the last slash into the path "Panel/Title"
            // and the member "Label.font.size". The first dot then divides that into the type
            // "Label" and the field "font.size".
            const size_t slash = key.rfind('/');
            const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
            const std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
            const size_t dot = member.find('.');
            if (dot == std::string::npos) Fail(place, "override '" + key + "' is not of the form Component.field");
            GameObject* target = &root;
            if (!path.empty()) {
                Transform* t = root.transform()->Find(path);
                if (!t) Fail(place, "override '" + key + "': no child '" + path + "'");
                target = t->gameObject();
            }
            const std::string typeName = member.substr(0, dot);
            Component* comp = FindComponentByTypeName(*target, typeName);
            if (!comp) Fail(place, "override '" + key + "': no component " + typeName);
            const std::string pathPart = key.substr(0, key.size() - member.size());  // "Child/Path/" or ""
            const auto owner = std::make_shared<const std::string>(place + " " + pathPart + typeName);
            // The template's own fields are already in the queue, so this one is applied later and
            // wins. References in the value resolve in the including document, because `ctx` is
            // the caller's and not the template's.
            fields.push_back({comp, member.substr(dot + 1), &value, owner, ctx});
        }
    }

    // A template's object tree; paths in its fields start at its root.
    GameObject* CreateTemplateTree(const json& node, Transform* parent, const std::string& place, bool isRoot) {
        // The fields queued below need the address of their context before the template's root
        // exists. It therefore starts without a root and is filled in place afterwards, well
        // before ApplyFields resolves anything through it.
        contexts.push_back(std::make_unique<Context>(&roots, nullptr));
        Context* inner = contexts.back().get();
        GameObject* go = CreateNode(node, parent, place, inner, isRoot);
        *inner = Context(&roots, go);
        return go;
    }

    GameObject* CreateNode(const json& node, Transform* parent, const std::string& place, const Context* ctx,
                           bool isRoot) {
        if (!node.is_object()) Fail(place, "an object must be a JSON object");
        // An instance uses two levels, one for its own node and one for the template's root node.
        if (depth >= k_MaxObjectDepth)
            Fail(place, "objects nest deeper than " + std::to_string(k_MaxObjectDepth) + " levels");
        ++depth;
        GameObject* go = nullptr;
        if (node.contains("template")) {
            const std::string name = Read<std::string>(node, "template", place);
            // The chain holds just the templates now being built, so two siblings may use the same
            // one. If A includes B and B includes A, the chain is [A, B] when A comes up again,
            // and the message ends in "A -> B -> A".
            if (std::find(templateChain.begin(), templateChain.end(), name) != templateChain.end()) {
                std::string chain;
                for (const std::string& t : templateChain) chain += t + " -> ";
                Fail(place, "template '" + name + "' includes itself: " + chain + name);
            }
            auto tpl = Template::Load(name);
            if (!tpl) Fail(place, "template '" + name + "' could not be loaded");
            templates.push_back(tpl);
            templateChain.push_back(name);
            // The nested CreateNode makes the object and records it in `created` and, for a root,
            // in `roots`; this call only adjusts the result.
            go = CreateTemplateTree(tpl->node(), parent, place + " (template " + name + ")", isRoot);
            templateChain.pop_back();
            // An unnamed instance takes the name it was loaded by, even if the template's root
            // node sets another.
            if (!node.contains("name")) go->SetName(name);
            ApplyObjectSettings(*go, node, place);
            // Runs before the instance's own components and children are added, so overrides reach
            // only what the template made.
            if (node.contains("fields")) AddOverrides(*go, node["fields"], place, ctx);
        } else {
            go = scene.CreateInactiveObject("GameObject", parent);  // the name is checked with the rest
            // Recorded before anything below can throw, so Abort also finds a half-built object.
            created.emplace_back(go);
            if (isRoot) {
                roots.push_back(go);
                rootActive.push_back(true);
            }
            ApplyObjectSettings(*go, node, place);
        }
        // A template instance keeps the template's flag unless the instance sets its own.
        if (!node.contains("template") || node.contains("active")) {
            const bool active = node.contains("active") ? Read<bool>(node, "active", place) : true;
            // A root's flag is only stored: switching it on here would run callbacks before the
            // fields are set. For a template instance, back() is the entry the nested call pushed,
            // as children add none.
            if (isRoot) rootActive.back() = active;
            else go->SetActive(active);  // under an inactive root: no callbacks yet
        }
        // On a template instance these are added to what the template already brought.
        if (node.contains("components")) AddComponents(*go, node["components"], place, ctx);
        if (node.contains("children")) AddChildren(*go, node["children"], place, ctx);
        --depth;
        return go;
    }
};

DocumentBuilder::DocumentBuilder(Scene& scene, std::string source)
    : m_impl(std::make_unique<Impl>(scene, std::move(source))) {}

DocumentBuilder::~DocumentBuilder() = default;

// All roots made this way share one context, so an earlier root may refer to a later one.
GameObject* DocumentBuilder::CreateRoot(const nlohmann::json& node, Transform* parent, const std::string& place) {
    return m_impl->CreateNode(node, parent, place, m_impl->sceneContext, true);
}

GameObject* DocumentBuilder::CreateTemplateRoot(const nlohmann::json& node, Transform* parent,
                                                const std::string& place) {
    return m_impl->CreateTemplateTree(node, parent, place, true);
}

void DocumentBuilder::ApplyFields() {
    // Taking the queue out means that a second call applies only what was created since the first.
    // Queue order matters: overrides follow the template values they replace.
    auto pending = std::move(m_impl->fields);
    m_impl->fields.clear();
    for (const auto& f : pending) {
        Component* c = f.target.get();
        if (!c) continue;
        try {
            if (!TypeRegistry::SetField(*c, f.field, *f.value, *f.ctx))
                m_impl->Fail(f.place(), "unknown field '" + f.field + "'");
        } catch (const FieldError& e) {
            m_impl->Fail(f.place(), e.message);
        } catch (const std::exception& e) {  // a codec that let a library error through
            m_impl->Fail(f.place(), e.what());
        }
    }
}

void DocumentBuilder::Activate() {
    // Every root is built and has its fields before the first one wakes. A root whose flag is
    // false stays as created, inactive.
    for (size_t i = 0; i < m_impl->roots.size(); ++i) {
        GameObject* root = m_impl->roots[i];
        if (m_impl->rootActive[i]) root->SetActive(true);
    }
}

void DocumentBuilder::Abort() {
    // Destroying an object takes its descendants along, and their weak references turn null. This
    // pass removes the trees without a parent; the next removes what was built under an already
    // existing parent, reaching the top of each such tree first because parents were recorded
    // first.
    for (auto it = m_impl->created.rbegin(); it != m_impl->created.rend(); ++it)
        if (GameObject* go = it->get(); go && !go->transform()->parent()) Engine::Instance().DestroyImmediate(go);
    for (auto& r : m_impl->created)
        if (GameObject* go = r.get()) Engine::Instance().DestroyImmediate(go);
    m_impl->roots.clear();
    m_impl->created.clear();
    m_impl->fields.clear();
}

const std::vector<GameObject*>& DocumentBuilder::roots() const { return m_impl->roots; }

}  // namespace folio
