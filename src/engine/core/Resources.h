#pragma once
// Game data by name, read from the asset root only. A name is a relative path inside the root
// ("game_configs", "templates/Juno.json", "scenes/Page1"); one that would leave the root (an
// absolute path, a ".." segment, or a link that points outside) is refused with a logged error.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace folio {

class Resources {
public:
    // The asset root; by default the build's own assets folder.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The file a name stands for: the name itself, or with one of `extensions` appended
    // (tried in order, e.g. {".json", ".txt"}). Nothing when no such file exists inside the root
    // or the name is refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                        std::initializer_list<std::string_view> extensions = {});

    // The text of a resource, trying the extensions ".json" and ".txt" after the bare name.
    // Nothing (with a logged error naming the resource) when it is missing or refused.
    static std::optional<std::string> LoadText(std::string_view name);

    // True when `name` stays inside the root lexically (no absolute path, no "..").
    static bool IsSafeName(std::string_view name);
};

}  // namespace folio
