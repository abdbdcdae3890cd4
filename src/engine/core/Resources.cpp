/*
 * Turns a resource name into a file under the asset root and reads it. A name first passes a
 * purely textual check, then each candidate that exists is resolved on disk and compared with the
 * resolved root, which also catches links. Refused is kept apart from missing because a refusal
 * ends the search and is logged where it is detected, while a missing candidate lets the next
 * extension be tried. The root is shared static state, read afresh on each lookup.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace folio {

namespace fs = std::filesystem;

namespace {

#ifdef FOLIO_DEFAULT_ASSETS
constexpr const char* k_DefaultRoot = FOLIO_DEFAULT_ASSETS;
#else
constexpr const char* k_DefaultRoot = "assets";
#endif

// A function-local static is built on first use, so the root can be read or set even while other
// statics are still being initialised.
fs::path& RootPath() {
    static fs::path root = k_DefaultRoot;
    return root;
}

enum class Lookup { Found, Missing, Refused };

void LogRefused(std::string_view name) {
    Log::Write(LogType::Error, "Resources: refused '" + std::string(name) + "': outside the asset root");
}

// Component-wise, so "/assets-old" does not count as inside "/assets".
bool IsInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        // A trailing separator shows up as an empty last element.
        if (f->empty() && std::next(f) == folder.end()) return true;
        // The end test must come first: with "/data" against "/data/assets" the path runs out
        // before the folder does, and `p` must not be dereferenced there.
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

Lookup Find(std::string_view name, std::initializer_list<std::string_view> extensions, fs::path& found) {
    if (!Resources::IsSafeName(name)) {
        LogRefused(name);
        return Lookup::Refused;
    }
    const fs::path& root = Resources::Root();
    std::error_code ec;
    const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) return Lookup::Missing;

    auto tryCandidate = [&](const fs::path& candidate) {
        std::error_code err;
        const fs::file_status status = fs::status(candidate, err);
        if (err || !fs::exists(status)) return Lookup::Missing;
        // Lexically fine names can still leave the root through a link.
        const fs::path real = fs::weakly_canonical(candidate, err);
        if (err || !IsInside(real, canonicalRoot)) {
            LogRefused(name);
            return Lookup::Refused;
        }
        // Tested after the link check, so a link to a folder outside is refused rather than
        // missing. A folder inside counts as missing, which lets "scenes/Page1" go on to
        // "scenes/Page1.json" when both exist.
        if (!fs::is_regular_file(status)) return Lookup::Missing;
        found = candidate;
        return Lookup::Found;
    };

    const fs::path bare = root / fs::path(std::string(name));
    if (Lookup l = tryCandidate(bare); l != Lookup::Missing) return l;
    for (std::string_view ext : extensions) {
        fs::path candidate = bare;
        candidate += std::string(ext);
        if (Lookup l = tryCandidate(candidate); l != Lookup::Missing) return l;
    }
    return Lookup::Missing;
}

}  // namespace

void Resources::SetRoot(const fs::path& root) { RootPath() = root; }

const fs::path& Resources::Root() { return RootPath(); }

bool Resources::IsSafeName(std::string_view name) {
    // An absolute right-hand side would make `root / name` drop the root, and an empty one would
    // name the root itself.
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        // Whole segments are compared, so "a/../b" fails while "a..b" passes.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view name, std::initializer_list<std::string_view> extensions) {
    fs::path found;
    if (Find(name, extensions, found) != Lookup::Found) return std::nullopt;
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    fs::path found;
    switch (Find(name, {".json", ".txt"}, found)) {
        case Lookup::Refused: return std::nullopt;  // already logged
        case Lookup::Missing:
            Log::Write(LogType::Error, "Resources: '" + std::string(name) + "' not found under " + Root().string());
            return std::nullopt;
        case Lookup::Found: break;
    }
    // The stream does not say why an open failed, so errno is cleared to keep an older value out
    // of the message.
    errno = 0;
    std::ifstream in(found, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it loads as an empty string.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        const int err = errno;
        Log::Write(LogType::Error, "Resources: could not read '" + std::string(name) + "' (" + found.string() +
                                       "): " + (err ? std::generic_category().message(err) : "read error"));
        return std::nullopt;
    }
    return text.str();
}

}  // namespace folio
