#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

void DataFolderLock::Release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const fs::path& dir) {
    Release();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path path = dir / kFileName;
    // Never through a link planted in the folder; the file's content is never read.
    int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    int error = errno;
    // A folder that went read-only still locks through the file an earlier run left.
    if (handle < 0) {
        handle = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // No file left to fall back on: why it could not be made is what to tell.
        if (handle < 0 && errno != ENOENT) error = errno;
    }
    if (handle < 0) {
        return {Result::Unavailable, path.string() + " cannot be opened: " +
                                         std::error_code(error, std::generic_category()).message()};
    }
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(handle);
        if (error == EWOULDBLOCK) {
            return {Result::Busy, "another copy of the game is running on the data folder " + dir.string()};
        }
        return {Result::Unavailable, path.string() + " cannot be locked: " +
                                         std::error_code(error, std::generic_category()).message()};
    }
    fd = handle;
    return {};
}
