#pragma once
// What every fuzz target shares: a private copy of the game's assets (links out of the asset
// root are refused, so it is a real copy), made once per process, into which a target writes
// the input as one of the game's own files; quiet logs; and an engine per input.

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace folio::fuzz {

inline const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "folio-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        const std::filesystem::path copy = std::filesystem::path(pattern) / "assets";
        std::filesystem::copy(Resources::Root(), copy, std::filesystem::copy_options::recursive);
        return copy;
    }();
    return root;
}

// Once per process, before the first input.
inline void Setup() {
    Log::SetConsoleEnabled(false);
    Resources::SetRoot(Root());
    PlayerPrefs::Open(Root().parent_path() / "prefs.json");
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Writes the input over `relative` (a path under the asset root).
inline void WriteAsset(const std::string& relative, std::string_view text) {
    const std::filesystem::path file = Root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace folio::fuzz
