/*
 * Finds, parses and reads the platform settings, starting from the struct's defaults and
 * overwriting the keys that are present. Values out of range are clamped rather than rejected.
 */
#include "engine/platform/PlatformSettings.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace folio {

namespace {
constexpr const char* k_Resource = "settings/platform";

// Fills `s` key by key. A value of the wrong type throws from nlohmann's value(), possibly after
// earlier keys were stored.
void Read(const nlohmann::json& doc, PlatformSettings& s) {
    const nlohmann::json window = doc.value("window", nlohmann::json::object());
    s.title = window.value("title", s.title);
    // A width of 0 or -5 becomes 1.
    s.windowWidth = std::max(1, window.value("width", s.windowWidth));
    s.windowHeight = std::max(1, window.value("height", s.windowHeight));
    s.vsync = window.value("vsync", s.vsync);
    const nlohmann::json pads = doc.value("controllers", nlohmann::json::object());
    // The upper limit stays below 1 so that a full deflection still registers; 1.2 becomes 0.95.
    s.padDeadZone = std::clamp(pads.value("deadZone", s.padDeadZone), 0.0f, 0.95f);
    s.padMappingFile = pads.value("mappingFile", s.padMappingFile);
}
}  // namespace

PlatformSettings PlatformSettings::Load() {
    PlatformSettings settings;
    const auto file = Resources::Resolve(k_Resource, {".json"});
    if (!file) return settings;
    std::ifstream in(*file);
    std::stringstream text;
    text << in.rdbuf();
    const JsonDocument doc = ParseJsonDocument(text.str(), std::string(k_Resource) + ".json");
    if (!doc) {
        Debug::LogWarning(doc.error + "; using the default platform settings");
        return PlatformSettings{};
    }
    try {
        Read(doc.value, settings);
    } catch (const nlohmann::json::exception& e) {
        Debug::LogWarning(std::string(k_Resource) + ".json: " + e.what() + "; using the default platform settings");
        // A fresh object, since `settings` may be half filled.
        return PlatformSettings{};
    }
    return settings;
}

}  // namespace folio
