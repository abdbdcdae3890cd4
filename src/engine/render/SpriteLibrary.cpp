/*
 * Holds every sprite frame by name, filled from the atlas descriptions in the art folder and from
 * Define. The first Find or Define lists the folder, sorts the names and reads each description;
 * the checks throw, and ReadAtlas turns what they throw into warnings, so one bad frame or atlas
 * does not stop the rest. Loading, Define and Clear each change the version, by which a
 * SpriteBinding knows that its frame pointer may be out of date.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace folio {

namespace {
constexpr std::string_view k_Folder = "art";
constexpr std::string_view k_Suffix = ".atlas.json";

// `loaded` tells a folder that was read and held nothing from one not read yet. Map nodes do not
// move, so adding a frame leaves pointers to the others valid, and std::less<> lets a string_view
// be searched without building a string.
struct Library {
    bool loaded = false;
    std::map<std::string, SpriteFrame, std::less<>> frames;
};
Library s_library;
unsigned s_version = 1;

// Skips 0 when the counter wraps, because a SpriteBinding uses 0 for "never looked up".
void Changed() {
    if (++s_version == 0) s_version = 1;
}

const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw std::invalid_argument("\"" + std::string(key) + "\" is missing");
    return *it;
}

// A number of a frame as a float: finite, within float range and at least `least` (when given).
float FrameNumber(const nlohmann::json& j, const char* what, std::optional<double> least) {
    if (!j.is_number()) throw std::invalid_argument(std::string(what) + " must be a number, not " + j.dump());
    const double v = j.get<double>();
    // Compared as a double, before the cast: 1e39 fits a double but no float, and converting it
    // would be undefined.
    if (std::abs(v) > std::numeric_limits<float>::max())
        throw std::invalid_argument(std::string(what) + " " + j.dump() + " is beyond any float");
    if (least && v < *least)
        throw std::invalid_argument(std::string(what) + " must be at least " +
                                    std::to_string(static_cast<int>(*least)) + ", not " + j.dump());
    return static_cast<float>(v);
}

float Positive(const nlohmann::json& j, const char* what) {
    const float v = FrameNumber(j, what, 0.0);
    // Checked again after the conversion to float: 1e-60 passes as a double above 0 but becomes 0
    // as a float, and is refused here. A negative number has already failed in FrameNumber.
    if (v <= 0) throw std::invalid_argument(std::string(what) + " must be above 0, not " + j.dump());
    return v;
}

SpriteFrame ReadFrame(const nlohmann::json& f, const std::string& image, float ppu) {
    if (!f.is_object()) throw std::invalid_argument("a frame must be an object {x, y, w, h, pivot}");
    // The centre of the frame unless given. A given pivot has no limits, so it may lie outside the
    // frame.
    Vector2 pivot{0.5f, 0.5f};
    if (f.contains("pivot")) {
        const nlohmann::json& p = f["pivot"];
        if (!p.is_array() || p.size() != 2) throw std::invalid_argument("\"pivot\" must be [x, y], not " + p.dump());
        pivot = {FrameNumber(p[0], "pivot x", std::nullopt), FrameNumber(p[1], "pivot y", std::nullopt)};
    }
    // Braces evaluate from left to right, so with several bad members the warning names the first
    // of x, y, w and h.
    return {image,
            Rect{FrameNumber(Member(f, "x"), "\"x\"", 0.0), FrameNumber(Member(f, "y"), "\"y\"", 0.0),
                 Positive(Member(f, "w"), "\"w\""), Positive(Member(f, "h"), "\"h\"")},
            pivot, ppu};
}

// One atlas description. Whatever is wrong with it is reported as its own warning: a frame that
// does not fit is left out, a description that does not is skipped.
void ReadAtlas(const std::string& name) {
    const auto text = Resources::LoadText(name);  // refusals and read errors are logged there
    if (!text) return;
    const JsonDocument parsed = ParseJsonDocument(*text, name);
    if (!parsed) {
        Debug::LogWarning("Sprite atlas skipped: " + parsed.error);
        return;
    }
    const nlohmann::json& doc = parsed.value;
    std::string image;
    float ppu = 64;
    try {
        if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
        const nlohmann::json& imageName = Member(doc, "image");
        if (!imageName.is_string()) throw std::invalid_argument("\"image\" must be a file name");
        image = std::string(k_Folder) + "/" + imageName.get<std::string>();
        // The name is tested for being empty by itself, since with the folder in front it would
        // read "art/".
        if (imageName.get<std::string>().empty() || !Resources::IsSafeName(image))
            throw std::invalid_argument("image '" + imageName.get<std::string>() + "' lies outside the asset root");
        if (doc.contains("pixelsPerUnit")) ppu = Positive(doc["pixelsPerUnit"], "\"pixelsPerUnit\"");
        // Checked before the loop, so that only single frames can still fail there.
        if (!Member(doc, "frames").is_object())
            throw std::invalid_argument("\"frames\" must be an object of frames by name");
    } catch (const std::exception& e) {
        Debug::LogWarning("Sprite atlas '" + name + "' skipped: " + e.what());
        return;
    }
    for (const auto& [frameName, f] : doc["frames"].items()) {
        try {
            // ReadFrame runs before the map is touched, so a frame that throws leaves no entry
            // behind. emplace does not overwrite, which is how the first definition stays.
            if (!s_library.frames.emplace(frameName, ReadFrame(f, image, ppu)).second)
                Debug::LogWarning(name + ": sprite '" + frameName +
                                  "' is already defined by another atlas; kept the first");
        } catch (const std::exception& e) {
            Debug::LogWarning(name + ": sprite '" + frameName + "' left out: " + e.what());
        }
    }
}

// The folder is listed for names only; each description is then opened by name through the
// resource layer like any other data, so a link out of the asset root is refused there.
void LoadAtlases() {
    // Set before anything is read, so a missing folder or bad atlases are not tried again at every
    // Find; Clear allows another attempt.
    s_library.loaded = true;
    Changed();
    std::error_code ec;
    std::vector<std::string> names;
    // A folder that cannot be opened sets `ec`, and the loop ends before its first step with no
    // names.
    for (std::filesystem::directory_iterator it(Resources::Root() / k_Folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // The length test leaves out a file called just ".atlas.json"; "tiles.atlas.json" is
        // listed as "art/tiles.atlas.json".
        if (n.size() > k_Suffix.size() && n.ends_with(k_Suffix)) names.push_back(std::string(k_Folder) + "/" + n);
    }
    // Directories are listed in no fixed order; sorting makes the same atlas win a duplicate name
    // on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) ReadAtlas(name);
}
}  // namespace

// The pointer holds until Clear. A Define of the same name writes over the frame in place, so the
// pointer then shows the new one.
const SpriteFrame* SpriteLibrary::Find(std::string_view name) {
    if (!s_library.loaded) LoadAtlases();
    auto it = s_library.frames.find(name);
    return it == s_library.frames.end() ? nullptr : &it->second;
}

void SpriteLibrary::Define(std::string_view name, SpriteFrame frame) {
    // The atlases come first so that this frame replaces theirs. Were it stored before them, the
    // later load would report their frame of that name as a duplicate.
    if (!s_library.loaded) LoadAtlases();
    s_library.frames.insert_or_assign(std::string(name), std::move(frame));
    Changed();
}

void SpriteLibrary::Clear() {
    // Ends every frame pointer handed out. The next Find or Define reads the folder again.
    s_library = Library{};
    Changed();
}

unsigned SpriteLibrary::version() { return s_version; }

}  // namespace folio
