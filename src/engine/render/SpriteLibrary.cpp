#include "engine/render/SpriteLibrary.h"

#include "engine/core/JsonMath.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace folio {

namespace {
constexpr std::string_view k_Suffix = ".atlas.json";

struct Library {
    bool loaded = false;
    std::map<std::string, SpriteFrame, std::less<>> frames;
};
Library s_library;
unsigned s_version = 1;

void Changed() {
    if (++s_version == 0) s_version = 1;
}

void ReadAtlas(const std::filesystem::path& file, const std::string& folder) {
    const std::string name = folder + "/" + file.filename().string();
    try {
        std::ifstream in(file);
        const nlohmann::json doc = nlohmann::json::parse(in);
        const std::string image = folder + "/" + doc.at("image").get<std::string>();
        const float ppu = doc.value("pixelsPerUnit", 64.0f);
        for (const auto& [frameName, f] : doc.at("frames").items()) {
            SpriteFrame frame{image,
                              Rect{f.at("x").get<float>(), f.at("y").get<float>(), f.at("w").get<float>(),
                                   f.at("h").get<float>()},
                              f.value("pivot", Vector2{0.5f, 0.5f}), ppu};
            if (!s_library.frames.emplace(frameName, std::move(frame)).second)
                Debug::LogWarning(name + ": sprite '" + frameName + "' is already defined by another atlas; kept the first");
        }
    } catch (const nlohmann::json::exception& e) {
        Debug::LogWarning("Sprite atlas '" + name + "' could not be read: " + e.what());
    }
}

void LoadAtlases() {
    s_library.loaded = true;
    Changed();
    const std::filesystem::path folder = Resources::Root() / "art";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = entry.path().filename().string();
        if (n.size() > k_Suffix.size() && n.ends_with(k_Suffix)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) ReadAtlas(f, "art");
}
}  // namespace

const SpriteFrame* SpriteLibrary::Find(std::string_view name) {
    if (!s_library.loaded) LoadAtlases();
    auto it = s_library.frames.find(name);
    return it == s_library.frames.end() ? nullptr : &it->second;
}

void SpriteLibrary::Define(std::string_view name, SpriteFrame frame) {
    if (!s_library.loaded) LoadAtlases();
    s_library.frames.insert_or_assign(std::string(name), std::move(frame));
    Changed();
}

void SpriteLibrary::Clear() {
    s_library = Library{};
    Changed();
}

unsigned SpriteLibrary::version() { return s_version; }

}  // namespace folio
