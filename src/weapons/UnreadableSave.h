#pragma once
#include <filesystem>
#include <string>

// A saved text is copied to a file beside prefs.json before the game writes over it when
// the game cannot read it (<key>.unreadable-<YYYYMMDD-HHMMSS>[-N].txt) or when the
// first-run reset is about to replace readable progress (<key>.before-reset-<...>.txt).
// The same text is kept once per kind. Each call logs a warning naming the key, the
// reason and the file. Files are created new, never through a link.
class UnreadableSave {
public:
    // Returns the file written (or the one already holding this text); empty when the
    // store is memory only or the file could not be written (the warning says which).
    static std::filesystem::path KeepAside(const std::string& key, const std::string& text,
                                           const std::string& why);
    // Keeps `text` unless it is empty or equal to `resetText`, the text about to replace it.
    static std::filesystem::path KeepBeforeReset(const std::string& key, const std::string& text,
                                                 const std::string& resetText);

private:
    static std::filesystem::path Keep(const std::string& prefix, const std::string& text,
                                      const std::string& head);
    static std::filesystem::path AlreadyKept(const std::filesystem::path& dir, const std::string& prefix,
                                             const std::string& text);
    static std::filesystem::path WriteNew(const std::filesystem::path& dir, const std::string& prefix,
                                          const std::string& text);
};
