#pragma once
#include <sys/types.h>

#include <memory>

// The calls the preference store reads prefs.json and writes its new copy with, behind a
// seam so tests can make the disk fail the way a failing drive, a full disk or a busy
// system does. System() forwards to the operating system.
class PreferenceDisk {
public:
    virtual ~PreferenceDisk() = default;
    virtual int Open(const char* path, int flags);                 // as open(2)
    virtual ssize_t Read(int fd, void* buffer, size_t size);       // as read(2)
    virtual ssize_t Write(int fd, const void* data, size_t size);  // as write(2)

    static std::shared_ptr<PreferenceDisk> System();
};
