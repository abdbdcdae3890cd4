/*
 * Flattens the custom properties of a Tiled element into a list that callers merge and search.
 * Class members become entries of their own, so merging and lookup work on dotted names. Values
 * are not copied: each entry points into the JSON it was read from, so that document must outlive
 * the list unchanged.
 */
#include "engine/tiled/TiledProperties.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace folio::tiled {

namespace {

using json = nlohmann::json;

// Integers are tested before is_number(), which also holds for them; null and lists end up as
// "string".
std::string KindOf(const json& value) {
    if (value.is_boolean()) return "bool";
    if (value.is_number_integer()) return "int";
    if (value.is_number()) return "float";
    return "string";
}

// Classes within classes, far deeper than any Tiled project defines them; deeper is a broken
// file, which would otherwise only find the end of the stack.
constexpr int k_MostClassDepth = 16;

// The prefix grows by a dot per level: "stats" holding {"drop": {"item": "key"}} yields
// "stats.drop.item", and an empty class yields nothing.
void AddMembers(const std::string& prefix, const json& members, int depth, std::vector<TiledProperty>& out) {
    if (depth > k_MostClassDepth)
        throw std::invalid_argument("class property '" + prefix + "' nests classes more than " +
                                    std::to_string(k_MostClassDepth) + " deep");
    for (const auto& [member, value] : members.items()) {
        const std::string name = prefix + "." + member;
        if (value.is_object()) AddMembers(name, value, depth + 1, out);
        else out.push_back({name, KindOf(value), &value});
    }
}

}  // namespace

std::vector<TiledProperty> ReadProperties(const nlohmann::json& element) {
    std::vector<TiledProperty> out;
    if (!element.contains("properties")) return out;
    const json& list = element["properties"];
    if (!list.is_array()) throw std::invalid_argument("\"properties\" must be a list");
    for (const json& p : list) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            throw std::invalid_argument("a property needs a \"name\" and a \"value\"");
        const std::string name = p["name"].get<std::string>();
        const std::string type = p.value("type", std::string("string"));
        if (type == "class") {
            if (p["value"].is_object()) AddMembers(name, p["value"], 1, out);
        } else {
            out.push_back({name, type, &p["value"]});
        }
    }
    return out;
}

// An override keeps the position of the entry it replaces; new names go to the end. Class members
// merge singly: overriding "stats.hp" leaves "stats.drop.item" from the base.
std::vector<TiledProperty> MergeProperties(std::vector<TiledProperty> base, const std::vector<TiledProperty>& over) {
    for (const TiledProperty& p : over) {
        auto it = std::find_if(base.begin(), base.end(), [&](const TiledProperty& b) { return b.name == p.name; });
        if (it != base.end()) *it = p;
        else base.push_back(p);
    }
    return base;
}

// The pointer aims into the given vector and lasts only until that vector changes.
const TiledProperty* FindProperty(const std::vector<TiledProperty>& properties, std::string_view name) {
    auto it =
        std::find_if(properties.begin(), properties.end(), [&](const TiledProperty& p) { return p.name == name; });
    return it == properties.end() ? nullptr : &*it;
}

}  // namespace folio::tiled
