#include "engine/tiled/TiledMapContext.h"

#include "engine/core/Log.h"
#include "engine/tiled/TilesetTable.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace folio::tiled {

std::string DirectoryOf(std::string_view name) {
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

std::optional<std::string> JoinAssetPath(std::string_view directory, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    auto push = [&parts](std::string_view path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view part = path.substr(start, end - start);
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            start = end + 1;
        }
        return true;
    };
    if (!push(directory) || !push(relative) || parts.empty()) return std::nullopt;
    std::string joined = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) joined += "/" + parts[i];
    return joined;
}

MapContext::MapContext(std::string source, const nlohmann::json& map)
    : m_source(std::move(source)), m_directory(DirectoryOf(m_source)), m_map(map) {
    m_height = map.value("height", 0);
    m_tileWidth = map.value("tilewidth", 1.0);
    m_tileHeight = map.value("tileheight", 1.0);
    m_tilesets = std::make_unique<TilesetTable>(*this);
}

MapContext::~MapContext() = default;

Vector2 MapContext::ToWorld(double px, double py) const {
    return {static_cast<float>(px / m_tileWidth), static_cast<float>(m_height - py / m_tileHeight)};
}

Vector2 MapContext::ToWorldOffset(double dx, double dy) const {
    return {static_cast<float>(dx / m_tileWidth), static_cast<float>(-dy / m_tileHeight)};
}

namespace {
std::string Message(const std::string& source, std::string_view place, std::string_view what) {
    return source + ": " + (place.empty() ? std::string() : std::string(place) + ": ") + std::string(what);
}
}  // namespace

void MapContext::Fail(std::string_view place, std::string_view what) const {
    throw std::runtime_error(Message(m_source, place, what));
}

void MapContext::Warn(std::string_view place, std::string_view what) const {
    Debug::LogWarning(Message(m_source, place, what));
}

void MapContext::Guarded(std::string_view place, const std::function<void()>& step) const {
    try {
        step();
    } catch (const nlohmann::json::exception& e) {
        Fail(place, std::string("malformed: ") + e.what());
    } catch (const std::invalid_argument& e) {
        Fail(place, std::string("malformed: ") + e.what());
    }
}

}  // namespace folio::tiled
