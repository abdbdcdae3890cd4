#pragma once
// Files replaced whole: a crash or a power cut leaves the old file or the new one, never a part
// of either. The new text goes to a fresh temporary file beside the target (so the rename stays
// on one file system), created exclusively so it is never a planted link or someone else's
// file; it is flushed, renamed over the target, and the folder is flushed too.

#include <filesystem>
#include <optional>
#include <string>

namespace folio::safefile {

// Where a replacement stopped: `step` names it ("creating its folder", "creating the temporary
// file", "writing", "flushing", "closing", "replacing", "opening its folder", "flushing its
// folder"), `err` is the errno. The temporary file is gone by then.
struct Failure {
    const char* step;
    int err;
};

// Replaces `file` with `text`, making its folder if needed; nothing on success.
std::optional<Failure> Replace(const std::filesystem::path& file, const std::string& text);

// Removes the temporaries beside `file` ("<file>.tmp-<pid>-<random>", and the older
// "<file>.tmp-<pid>") of runs that were killed while saving: those whose process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// The text of an errno value.
std::string ErrnoText(int err);

}  // namespace folio::safefile
