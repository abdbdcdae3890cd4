#pragma once
// A copy of the game's assets in a temporary folder, for a run of the game binary on modified
// data (`--assets`); removed with the test.

#include "engine/core/Resources.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace folio::testsupport {

class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& prefix = "folio-assets") : m_dir(prefix) {
        std::filesystem::copy(Resources::Root(), m_dir.path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& path() const { return m_dir.path(); }
    std::string Args() const { return "--assets " + m_dir.path().string(); }

    // Takes every object of Tiled class `type` off the page `page`.
    void RemoveObjectsOfType(const std::string& page, const std::string& type) const {
        const std::filesystem::path map = m_dir.path() / "scenes" / (page + ".tmj");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(map));
        for (auto& layer : doc["layers"]) {
            if (!layer.contains("objects")) continue;
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& o : layer["objects"])
                if (o["type"] != type) kept.push_back(o);
            layer["objects"] = kept;
        }
        std::ofstream(map) << doc.dump();
    }

private:
    TempDir m_dir;
};

}  // namespace folio::testsupport
