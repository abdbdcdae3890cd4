/*
 * Keeps one process-wide list of layer names and turns a name into its position there. The list is
 * read from the settings at the first look-up and kept until SetOrder or Reset; both also forget
 * which unknown names were warned about. Each list that gets stored is either the default or has
 * passed through Normalised, so it contains "Default", and IndexOf relies on that.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace folio {

namespace {
constexpr const char* k_Resource = "settings/render";
const std::vector<std::string> k_DefaultOrder = {"Background", "Default", "Characters", "Foreground"};

std::optional<std::vector<std::string>> s_order;
std::set<std::string, std::less<>> s_warned;

// {"Sky", "Front"} becomes {"Default", "Sky", "Front"}, which puts "Default" at index 0.
std::vector<std::string> Normalised(std::vector<std::string> order) {
    if (order.empty()) return k_DefaultOrder;
    if (std::find(order.begin(), order.end(), "Default") == order.end()) order.insert(order.begin(), "Default");
    return order;
}

std::vector<std::string> ReadSettings() {
    if (!Resources::Resolve(k_Resource, {".json"})) return k_DefaultOrder;  // no settings: the defaults
    const std::string source = std::string(k_Resource) + ".json";
    const auto text = Resources::LoadText(k_Resource);  // a refusal or read error is logged there
    if (!text) return k_DefaultOrder;
    const JsonDocument doc = ParseJsonDocument(*text, source);
    try {
        if (!doc) throw std::invalid_argument(doc.error);
        if (!doc.value.is_object()) throw std::invalid_argument(source + ": not a JSON object");
        // A missing "sortingLayers" reads as an empty list, which Normalised turns into the
        // default order; a value of the wrong type throws.
        return Normalised(doc.value.value("sortingLayers", std::vector<std::string>{}));
    } catch (const nlohmann::json::exception& e) {
        Debug::LogWarning(source + ": \"sortingLayers\" must be a list of names (" + e.what() +
                          "); using the default sorting layers");
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(e.what()) + "; using the default sorting layers");
    }
    return k_DefaultOrder;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Order() {
    // The defaults are stored after a failed read too, so the settings are not tried again at each
    // look-up.
    if (!s_order) s_order = ReadSettings();
    return *s_order;
}

void SortingLayers::SetOrder(std::vector<std::string> backToFront) {
    s_order = Normalised(std::move(backToFront));
    s_warned.clear();
}

void SortingLayers::Reset() {
    s_order.reset();
    s_warned.clear();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& order = Order();
    if (auto it = std::find(order.begin(), order.end(), name); it != order.end())
        return static_cast<int>(it - order.begin());
    if (s_warned.insert(std::string(name)).second)
        Debug::LogWarning("Unknown sorting layer '" + std::string(name) + "'; it draws as 'Default'");
    // Recurses once at most, since "Default" is in every stored order.
    return IndexOf("Default");
}

}  // namespace folio
