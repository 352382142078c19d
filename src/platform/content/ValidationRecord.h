#pragma once
#include <filesystem>
#include <string>

// A note, kept in the data folder, that one content folder passed the full content check
// under one build of the game, so the next start can skip the check (parsing every file
// twice is most of a start).
//
// The key is the build's own identity (its linker build id: any change to the code,
// rules included, changes it) and a digest of everything in the folder: every entry's
// path and kind, every file's size and bytes. A folder holding anything the digest cannot
// vouch for (a link, a device, a file it cannot read) has no key, and is always checked.
// Only a clean check is ever recorded; a folder with errors is checked at every start.
class ValidationRecord {
public:
    explicit ValidationRecord(std::filesystem::path file) : file_(std::move(file)) {}

    // The key of `contentRoot` for this build; empty when the folder cannot be vouched for.
    static std::string KeyOf(const std::filesystem::path& contentRoot);
    // The build's identity as text; empty when the program carries none.
    static const std::string& BuildIdentity();

    // Whether the record holds `key` (never for an empty key).
    bool Vouches(const std::string& key) const;
    // Writes `key` as the record (temp file and rename); false when the disk refuses.
    bool Keep(const std::string& key) const;

    static constexpr const char* kFileName = "content-check.txt";

private:
    std::filesystem::path file_;
};
