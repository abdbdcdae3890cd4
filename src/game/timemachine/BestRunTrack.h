#pragma once
// The best passed run of a page, as a track of Juno's pose at every physics step, and the file
// that keeps it.
//
// One file per page, "<data folder>/ghosts/<page>.json", the data folder being the one that holds
// the preferences. It is a JSON object:
//   "format": "folio-best-run", "version": 1, "page": the page's name,
//   "stars": 0..3, "steps": the number of physics steps from the page's start to its pass,
//   "states" and "sprites": the animator state and sprite frame names the frames use,
//   "frames": one [x, y, angleDegrees, flipX (0/1), stateIndex, spriteIndex] per step, in order.
// JSON keeps it readable and diffable; a three-minute run is a few hundred kilobytes.
//
// A run is better than another with more stars, or as many stars in fewer steps (a step is one
// fixed physics step, so fewer steps is less time, finer than the whole seconds of the result).
//
// Save writes a temporary file beside the target, flushes it, renames it over the old file and
// flushes the folder, like the preferences: a crash leaves the old track or the new one, never a
// half-written file, and a failed write leaves the old file untouched.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

struct BestRunFrame {
    float x = 0, y = 0;  // Juno's position, world units
    float angle = 0;     // her rotation about z, degrees
    bool flipX = false;  // her sprite mirrored: she faces the other way than the sheet draws her
    int state = 0;       // index into BestRunTrack::states
    int sprite = 0;      // index into BestRunTrack::sprites
};

struct BestRunTrack {
    static constexpr int k_Version = 1;
    // About twenty minutes of steps: a longer run is not kept, and a file that claims more is
    // not read.
    static constexpr int k_MaxFrames = 60000;

    std::string page;
    int stars = 0;
    std::vector<std::string> states, sprites;
    std::vector<BestRunFrame> frames;

    // Appends a frame, adding the names to the tables as they first appear.
    void Add(float x, float y, float angle, bool flipX, std::string_view state, std::string_view sprite);
    const std::string& SpriteOf(const BestRunFrame& frame) const { return sprites[frame.sprite]; }
    const std::string& StateOf(const BestRunFrame& frame) const { return states[frame.state]; }

    // More stars, or as many in fewer steps.
    bool IsBetterThan(const BestRunTrack& other) const;

    // "<folder of PlayerPrefs::Path()>/ghosts/<page>.json"; empty for a page name that is not
    // made of letters, digits, '_' and '-' (it never reaches the file system).
    static std::filesystem::path FileFor(std::string_view page);

    // The track of `page` in `file`. Nothing when there is no such file; nothing and `error`
    // saying what is wrong when the file is not a whole track of that page.
    static std::optional<BestRunTrack> Load(const std::filesystem::path& file, std::string_view page,
                                            std::string& error);
    // Writes the track to `file` atomically, as described above. False (and `error`) on failure.
    bool Save(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace folio
