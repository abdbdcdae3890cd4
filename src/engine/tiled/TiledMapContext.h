#pragma once
// The map being converted, shared by the parts of the Tiled map loader: its size, where its
// relative paths start, how a map point becomes a world point, and how faults are reported.
// Internal to engine/tiled.

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace folio::tiled {

class TilesetTable;

// The folder part of an asset name: "scenes" for "scenes/Page1.tmj", "" at the root.
std::string DirectoryOf(std::string_view name);
// The asset name of `relative`, a path as Tiled writes it from the folder `directory`, with "."
// and ".." folded away; nothing when it leaves the asset root or is absolute.
std::optional<std::string> JoinAssetPath(std::string_view directory, std::string_view relative);

class MapContext {
public:
    // `map` is the parsed map document and must outlive the context.
    MapContext(std::string source, const nlohmann::json& map);
    ~MapContext();

    const std::string& source() const { return m_source; }
    const std::string& directory() const { return m_directory; }
    const nlohmann::json& map() const { return m_map; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    TilesetTable& tilesets() { return *m_tilesets; }

    // A map point in pixels (x right, y down from the top edge) as a world point: one tile is
    // one unit, y up, the map's bottom-left corner at the origin. Throws std::invalid_argument
    // for a point no float holds (Guarded names the place).
    Vector2 ToWorld(double px, double py) const;
    // A displacement in pixels as a world displacement; throws like ToWorld.
    Vector2 ToWorldOffset(double dx, double dy) const;

    // The whole number `element[key]`, `fallback` when absent. Fails naming `place` when it is no
    // whole number or does not fit an int: Tiled writes these as integers, and a cut or wrapped
    // value would silently be another one.
    int Int(const nlohmann::json& element, const char* key, int fallback, std::string_view place) const;

    // Throws std::runtime_error "<map>: <place>: <what>" ("<map>: <what>" without a place).
    [[noreturn]] void Fail(std::string_view place, std::string_view what) const;
    // Logs the warning "<map>: <place>: <what>".
    void Warn(std::string_view place, std::string_view what) const;
    // Runs `step`, turning a malformed JSON value met on the way into a Fail naming `place`.
    void Guarded(std::string_view place, const std::function<void()>& step) const;

private:
    std::string m_source, m_directory;
    const nlohmann::json& m_map;
    int m_width = 0, m_height = 0;
    double m_tileWidth = 1, m_tileHeight = 1;
    std::unique_ptr<TilesetTable> m_tilesets;
};

}  // namespace folio::tiled
