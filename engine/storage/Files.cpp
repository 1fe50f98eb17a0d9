/*
 * Reads and replaces whole files through POSIX calls. A write goes to a temporary file beside its
 * target and takes the target's name only after the data is flushed, so readers see one whole text
 * or the other. The writer and the cleanup share one name pattern, which lets a later run
 * recognise what a killed one left; cleanup must therefore run while no write is under way in that
 * folder.
 */
#include "engine/storage/Files.h"

#include "engine/core/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::string_view kTemporaryPattern = "XXXXXX";  // mkostemp puts letters and digits here

std::string errorText(int code) { return std::strerror(code); }

// "save.json" gives ".", "/save.json" gives "/" and "/a/save.json" gives "/a".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the text, so the loop moves on by what it took. On false, errno
// still holds write's error for the caller.
bool writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A rename is only durable once the folder entry itself is on disk.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            Log::error("ReadTextFile: cannot open {}: {}", path, errorText(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::error("ReadTextFile: cannot read {}: {}", path, errorText(errno));
            ::close(fd);
            return std::nullopt;
        }
        // Appending by count keeps zero bytes inside the file.
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

bool WriteTextFileAtomic(const std::string& path, std::string_view text) {
    if (path.empty() || path.back() == '/') {
        Log::error("WriteTextFileAtomic: \"{}\" is not a file path; nothing written", path);
        return false;
    }
    std::string temporary = path;
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    temporary.append(kTemporaryMark).append(kTemporaryPattern);
    // mkostemp writes the chosen characters into its argument, so it needs a mutable,
    // zero-terminated copy.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("WriteTextFileAtomic: cannot create a temporary file next to {}: {}", path, errorText(errno));
        return false;
    }
    temporary.assign(name.data());

    // The first failing step is kept together with its errno at once, since the later close and
    // unlink can overwrite errno.
    const char* failedStep = nullptr;
    int failure = 0;
    if (!writeAll(fd, text)) {
        failedStep = "write";
        failure = errno;
    } else if (::fsync(fd) != 0) {
        failedStep = "flush";
        failure = errno;
    }
    // close runs even after a failure so that the descriptor is not leaked, and its error counts
    // only when nothing failed before.
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        failure = errno;
    }
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "rename";
        failure = errno;
    }
    if (failedStep) {
        ::unlink(temporary.c_str());
        Log::error("WriteTextFileAtomic: {} failed for {}: {}; the previous file is unchanged", failedStep, path,
                   errorText(failure));
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

// "save.json.tmp-Ab12Cd" has 20 characters, so the mark is looked for at 20 - 6 - 5 = 9. A bare
// ".tmp-Ab12Cd" is 11 long and is refused.
bool IsAtomicWriteTemporary(std::string_view fileName) {
    const std::size_t randomLength = kTemporaryPattern.size();
    if (fileName.size() <= kTemporaryMark.size() + randomLength) return false;  // a name must come first
    const std::size_t mark = fileName.size() - randomLength - kTemporaryMark.size();
    if (fileName.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (const char c : fileName.substr(fileName.size() - randomLength))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int RemoveLeftoverTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    std::vector<std::string> removed;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsAtomicWriteTemporary(entry->d_name)) continue;
        const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + '/') + entry->d_name;
        struct stat info {};
        // lstat does not follow links, so a link with a matching name is left alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0)
            removed.emplace_back(entry->d_name);
        else
            Log::error("Files: cannot remove the leftover temporary {}: {}", path, errorText(errno));
    }
    ::closedir(listing);
    if (!removed.empty())
        Log::info("Files: removed {} temporary file(s) left by an interrupted write in {}: {}", removed.size(), folder,
                  fmt::join(removed, ", "));
    return static_cast<int>(removed.size());
}

// A failing stat counts as absent, even when the cause is a folder that may not be searched.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace engine
