/*
 * Saves a file by writing a temporary one beside it and renaming that over the target. Replace
 * runs the steps in a fixed order, and the first that fails ends it with the step's name and
 * errno, removing the temporary if one is still there. The process id in each temporary's name
 * links the two halves: RemoveStaleTemporaries reads it back to tell leftovers of ended processes
 * from files still being written.
 */
#include "engine/core/SafeFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace folio::safefile {

namespace fs = std::filesystem;

namespace {

int CreateTemporary(const fs::path& file, fs::path& temp) {
    static std::mt19937_64 s_random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(s_random()));
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + suffix;
        // O_EXCL makes an existing name fail with EEXIST, the one error worth another random
        // suffix. The mode 0600 stays with the file through the rename, so the replaced target has
        // it too.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts at byte 4096 with 5904 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

Failure Fail(const fs::path& temp, const char* step, int err) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return {step, err};
}

}  // namespace

std::string ErrnoText(int err) { return std::generic_category().message(err); }

void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        long pid = 0;
        const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // For "save.json.tmp-4242-00ab" parsing stops at the second dash and gives 4242;
        // "save.json.tmp-old" has no number and is kept. Zero and negative values would make kill
        // address process groups.
        if (parsed.ec != std::errc() || pid <= 0) continue;
        // Signal 0 sends nothing and only tests for the process. Only ESRCH means it is gone;
        // EPERM means it exists under another user, so its file stays.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            if (it->is_symlink(ignored) || it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
        }
    }
}

std::optional<Failure> Replace(const fs::path& file, const std::string& text) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail({}, "creating its folder", ec.value());

    fs::path temp;
    const int fd = CreateTemporary(file, temp);
    if (fd < 0) return Fail({}, "creating the temporary file", errno);
    if (!WriteAll(fd, text)) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Fail(temp, "writing", err);
    }
    // Without this the rename can reach the disk before the data does, and a power cut leaves
    // an empty file behind.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(temp, "flushing", err);
    }
    if (::close(fd) != 0) return Fail(temp, "closing", errno);
    // After a successful rename the temporary's name no longer exists, so the later failures pass
    // an empty path. They are reported although the target already holds the new text.
    if (::rename(temp.c_str(), file.c_str()) != 0) return Fail(temp, "replacing", errno);

    // The rename itself lives in the folder; until the folder is flushed a crash may bring the
    // old file back.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return Fail({}, "opening its folder", errno);
    if (::fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        // EINVAL/ENOTSUP: a file system that cannot flush folders; nothing more can be done.
        const int err = errno;
        ::close(dirFd);
        return Fail({}, "flushing its folder", err);
    }
    ::close(dirFd);
    return std::nullopt;
}

}  // namespace folio::safefile
