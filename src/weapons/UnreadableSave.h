#pragma once
#include <filesystem>
#include <string>

// A saved text the game cannot read is copied to a file beside prefs.json before the
// game writes over it: <key>.unreadable-<YYYYMMDD-HHMMSS>[-N].txt. The same text is kept
// once. Each call logs a warning naming the key, the reason and the file.
class UnreadableSave {
public:
    // Returns the file written (or the one already holding this text); empty when the
    // store is memory only or the file could not be written (the warning says which).
    static std::filesystem::path KeepAside(const std::string& key, const std::string& text,
                                           const std::string& why);

private:
    static std::filesystem::path AlreadyKept(const std::filesystem::path& dir, const std::string& key,
                                             const std::string& text);
    static std::filesystem::path FreeName(const std::filesystem::path& dir, const std::string& key);
};
