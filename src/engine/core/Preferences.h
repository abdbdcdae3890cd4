#pragma once
// The player's key-value store: int, float and string values kept in one JSON file.
//
// Values live in memory until Save(), which writes a temporary file beside the store, flushes it
// to disk, renames it over the old file and flushes the folder, so a crash or power cut leaves
// either the old contents or the new ones, never a half-written file. The temporary file gets a
// fresh random name and is created exclusively, never through a link; ones left by a killed run
// are removed at the next Open.
//
// A store that was read and is not a flat JSON object of numbers and strings is moved aside (to
// "<file>.corrupt-<n>") and the game starts with no values and a warning. A store that exists but
// cannot be read (no permission, a folder) is not corrupt: the game warns, plays with no values
// and does not save over it.

#include <filesystem>
#include <string>
#include <string_view>

namespace folio {

class PlayerPrefs {
public:
    // Chooses the file and loads it. Without a call, the first use opens DefaultPath().
    static void Open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/folio/prefs.json, or ~/.local/share/folio/prefs.json.
    static std::filesystem::path DefaultPath();
    static const std::filesystem::path& Path();

    // A key holds one type at a time; reading it as another type gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store to disk as described above. Returns false (and logs why) when the
    // file could not be written; the previous file is then untouched, except when only the
    // final flush of the folder failed, after the new file had already replaced it.
    // Main thread only, like the rest of the game.
    static bool Save();

    // The stored value as JSON text ("12", "1.5", "\"Page1\""), or "null" when absent:
    // what the scenario runner prints.
    static std::string DumpValue(std::string_view key);

    // Forgets the open store without saving (tests start from a clean slate with this).
    static void Close();
};

}  // namespace folio
