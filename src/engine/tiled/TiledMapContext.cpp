/*
 * Supplies the shared services of a map conversion: path joining, pixel to world mapping, checked
 * integer reading and error reporting. The constructor reads the map's sizes, which ToWorld and
 * ToWorldOffset divide by, and then builds the tileset table on top of the context. Failures
 * travel as exceptions whose text Message prefixes with the source and place.
 */
#include "engine/tiled/TiledMapContext.h"

#include "engine/core/Log.h"
#include "engine/tiled/TilesetTable.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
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
    // Both paths feed one list of parts, so a \"..\" in the second can remove a folder of the
    // first: \"art/tiles\" with \"../juno.png\" gives \"art/juno.png\". A \"..\" with no part left
    // to remove would climb above the root and fails the join.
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
    // An empty list means the path named only the root itself, which is no asset.
    if (!push(directory) || !push(relative) || parts.empty()) return std::nullopt;
    std::string joined = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) joined += "/" + parts[i];
    return joined;
}

MapContext::MapContext(std::string source, const nlohmann::json& map)
    : m_source(std::move(source)), m_directory(DirectoryOf(m_source)), m_map(map) {
    m_width = Int(map, "width", 0, {});
    m_height = Int(map, "height", 0, {});
    m_tileWidth = Int(map, "tilewidth", 1, {});
    m_tileHeight = Int(map, "tileheight", 1, {});
    // Comes last because the table receives this context and may read the sizes set above.
    m_tilesets = std::make_unique<TilesetTable>(*this);
}

// Defined here, where TilesetTable is a complete type, as the unique_ptr needs to delete it.
MapContext::~MapContext() = default;

namespace {
float ToFloat(double v, double px, double py) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw std::invalid_argument("the point (" + std::to_string(px) + ", " + std::to_string(py) +
                                    ") pixels lies beyond any position");
    return static_cast<float>(v);
}
}  // namespace

Vector2 MapContext::ToWorld(double px, double py) const {
    // In a map 10 tiles high with 16 pixel tiles, pixel (32, 48) becomes (2, 7): three tiles down
    // from the top.
    return {ToFloat(px / m_tileWidth, px, py), ToFloat(m_height - py / m_tileHeight, px, py)};
}

Vector2 MapContext::ToWorldOffset(double dx, double dy) const {
    // A displacement has no origin, so y only changes sign: (8, 16) pixels become (0.5, -1) with
    // 16 pixel tiles.
    return {ToFloat(dx / m_tileWidth, dx, dy), ToFloat(-dy / m_tileHeight, dx, dy)};
}

int MapContext::Int(const nlohmann::json& element, const char* key, int fallback, std::string_view place) const {
    if (!element.is_object()) Fail(place, "must be a JSON object");
    const auto it = element.find(key);
    if (it == element.end()) return fallback;
    const nlohmann::json& v = *it;
    // The unsigned test must come first, since is_number_integer is true for unsigned values too
    // and reading a huge one as int64 would wrap. A float passes if it is whole: 32.0 is accepted,
    // 32.5 is not.
    const bool fits = v.is_number_unsigned()  ? std::in_range<int>(v.get<std::uint64_t>())
                      : v.is_number_integer() ? std::in_range<int>(v.get<std::int64_t>())
                                              : v.is_number_float() && v.get<double>() == std::trunc(v.get<double>()) &&
                                                    std::abs(v.get<double>()) <= std::numeric_limits<int>::max();
    if (!fits)
        Fail(place, "\"" + std::string(key) + "\" must be a whole number" +
                        (v.is_number() ? " within an int, not " : ", not ") + v.dump());
    return v.is_number_float() ? static_cast<int>(v.get<double>()) : static_cast<int>(v.get<std::int64_t>());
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

// Only JSON errors and invalid_argument are reworded. The runtime_error of a Fail inside step
// passes through unchanged and keeps its more exact place.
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
