/*
 * Builds, compares, reads and writes pose tracks kept as JSON. Each name is stored once in a table
 * and the frames hold indices into it: Add extends the tables while recording, and Load refuses an
 * index outside them, so SpriteOf and StateOf can do without a check. Load tests the outer form
 * first and the frames last, because the frames can only be checked against tables already read.
 * Save builds the whole text in memory before it touches the disk.
 */
#include "timemachine/BestRunTrack.h"

#include "engine/core/Preferences.h"
#include "engine/core/SafeFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace folio {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* k_Format = "folio-best-run";

// Finds the name or appends it: on an empty table "Idle" gives 0, "Run" then gives 1, and "Idle"
// again gives 0.
int IndexOf(std::vector<std::string>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

bool IsNameList(const json& list) {
    // An empty array passes too; a frame then fails in ReadIndex, since no index is below a size
    // of 0.
    return list.is_array() && std::all_of(list.begin(), list.end(), [](const json& n) { return n.is_string(); });
}

bool ReadIndex(const json& value, size_t size, int& out) {
    // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 1.0 are
    // refused. With a table of 3 names, 0 to 2 pass.
    if (!value.is_number_unsigned() || value.get<size_t>() >= size) return false;
    out = value.get<int>();
    return true;
}

bool ReadFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    out = value.get<float>();
    // A number such as 1e39 is valid JSON and fits a double but not a float, so the result is
    // tested after the conversion.
    return std::isfinite(out);
}

// Reads one [x, y, angle, flipX, state, sprite] frame; false when it is not one.
bool ReadFrame(const json& item, const BestRunTrack& track, BestRunFrame& frame) {
    // The size is checked first because reading past the end of a const JSON array is undefined.
    if (!item.is_array() || item.size() != 6) return false;
    if (!ReadFloat(item[0], frame.x) || !ReadFloat(item[1], frame.y) || !ReadFloat(item[2], frame.angle)) return false;
    // The mirror flag must be the number 0 or 1; a JSON true or false is refused.
    if (!item[3].is_number_unsigned() || item[3].get<unsigned>() > 1) return false;
    frame.flipX = item[3].get<unsigned>() == 1;
    return ReadIndex(item[4], track.states.size(), frame.state) &&
           ReadIndex(item[5], track.sprites.size(), frame.sprite);
}

}  // namespace

void BestRunTrack::Add(float x, float y, float angle, bool flipX, std::string_view state, std::string_view sprite) {
    frames.push_back({x, y, angle, flipX, IndexOf(states, state), IndexOf(sprites, sprite)});
}

bool BestRunTrack::IsBetterThan(const BestRunTrack& other) const {
    // Stars decide first: 3 stars in 900 steps beat 2 stars in 500. With equal stars 800 steps
    // beat 900, and a full tie is false both ways round.
    if (stars != other.stars) return stars > other.stars;
    return frames.size() < other.frames.size();
}

fs::path BestRunTrack::FileFor(std::string_view page) {
    const bool plain = !page.empty() && std::all_of(page.begin(), page.end(), [](char c) {
        // Dots and slashes are not in the set, so a page name cannot lead out of the folder:
        // "Page_2" passes, "../x" gives an empty path.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    if (!plain) return {};
    return PlayerPrefs::Path().parent_path() / "ghosts" / (std::string(page) + ".json");
}

std::optional<BestRunTrack> BestRunTrack::Load(const fs::path& file, std::string_view page, std::string& error) {
    std::error_code ec;
    // With an error code the test does not throw; a path that cannot be examined counts as having
    // no file, and error stays empty.
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // Streaming an empty file inserts no characters and sets the fail bit, so a file of zero
    // length is also reported here.
    if (!in || !(text << in.rdbuf())) {
        error = "could not be read";
        return std::nullopt;
    }
    const json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "is not valid JSON (cut short?)";
        return std::nullopt;
    }
    if (!doc.is_object() || doc.value("format", "") != k_Format) {
        error = "is not a best-run track";
        return std::nullopt;
    }
    if (doc.value("version", 0) != k_Version) {
        error = "has a version other than " + std::to_string(k_Version);
        return std::nullopt;
    }
    if (doc.value("page", "") != page) {
        error = "is the track of page '" + doc.value("page", "") + "', not of '" + std::string(page) + "'";
        return std::nullopt;
    }
    BestRunTrack track;
    track.page = page;
    // A missing key becomes a JSON null, which then fails the type tests below instead of
    // throwing.
    const json stars = doc.value("stars", json());
    const json steps = doc.value("steps", json());
    const json frames = doc.value("frames", json());
    if (!stars.is_number_unsigned() || stars.get<unsigned>() > 3) {
        error = "has no star count of 0 to 3";
        return std::nullopt;
    }
    track.stars = stars.get<int>();
    if (!IsNameList(doc.value("states", json())) || !IsNameList(doc.value("sprites", json()))) {
        error = "has no lists of state and sprite names";
        return std::nullopt;
    }
    // The name-list test above has proved that both keys exist, which the const operator[]
    // requires.
    track.states = doc["states"].get<std::vector<std::string>>();
    track.sprites = doc["sprites"].get<std::vector<std::string>>();
    if (!frames.is_array() || frames.empty() || frames.size() > static_cast<size_t>(k_MaxFrames)) {
        error = "has no frames, or more than " + std::to_string(k_MaxFrames);
        return std::nullopt;
    }
    // The stated count must match the array: 900 steps with 850 frames is refused.
    if (!steps.is_number_unsigned() || steps.get<size_t>() != frames.size()) {
        error = "holds " + std::to_string(frames.size()) + " frames where it says " + steps.dump();
        return std::nullopt;
    }
    // The name tables must be filled by now, as ReadFrame takes the index ranges from their sizes.
    track.frames.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        if (!ReadFrame(frames[i], track, track.frames[i])) {
            error = "has a bad frame at step " + std::to_string(i);
            return std::nullopt;
        }
    return track;
}

bool BestRunTrack::Save(const fs::path& file, std::string& error) const {
    json doc = {{"format", k_Format},     {"version", k_Version}, {"page", page},      {"stars", stars},
                {"steps", frames.size()}, {"states", states},     {"sprites", sprites}};
    json& list = doc["frames"] = json::array();
    // The flag is written as 1 or 0 because ReadFrame does not accept a JSON boolean.
    for (const BestRunFrame& f : frames) list.push_back({f.x, f.y, f.angle, f.flipX ? 1 : 0, f.state, f.sprite});
    const std::string text = doc.dump();

    safefile::RemoveStaleTemporaries(file);
    // A returned value means failure and carries the step and the errno; an empty one means the
    // file was replaced.
    if (const auto failure = safefile::Replace(file, text)) {
        error = std::string(failure->step) + ": " + safefile::ErrnoText(failure->err);
        return false;
    }
    return true;
}

}  // namespace folio
