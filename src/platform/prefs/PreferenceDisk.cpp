/*
 * Passes each call straight to the operating system, leaving errno and short counts for the caller
 * to handle.
 */
#include "platform/prefs/PreferenceDisk.h"

#include <fcntl.h>
#include <unistd.h>

int PreferenceDisk::Open(const char* path, int flags) { return ::open(path, flags); }

ssize_t PreferenceDisk::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }

ssize_t PreferenceDisk::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

std::shared_ptr<PreferenceDisk> PreferenceDisk::System() {
    // Built on the first call and shared by later callers.
    static const std::shared_ptr<PreferenceDisk> system = std::make_shared<PreferenceDisk>();
    return system;
}
