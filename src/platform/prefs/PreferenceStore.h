#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceDisk.h"
#include "platform/prefs/SavedJson.h"

// Persistent key-value store of 32-bit integers and strings: everything the game remembers
// between runs. Integers and strings are separate namespaces ("x" can hold both).
//
// Game-facing: GetInt / SetInt / GetString / SetString only. Writes apply in memory at once;
// the host calls Flush() at the end of the frame and at exit to make them durable.
//
// On disk: <dir>/prefs.json, {"ints": {...}, "strings": {...}}, keys sorted, 2-space indent.
// A save file that cannot be used is moved aside to prefs.json.corrupt-<YYYYMMDD-HHMMSS>[-N]
// (never overwritten or deleted) and the store starts from defaults. A file with some
// spoilt entries (a wrong type, a number out of range, nesting past the cap, a name given
// twice, a value larger than any the game saves) is moved aside the same way, its other
// entries load and are written back to prefs.json at once. A prefs.json that is a link
// is read and saved where it leads (the link stays); a link to something that is no save
// is itself what is moved aside. Problems are reported
// as warnings through TakeWarnings(); the store does not log by itself. A file the disk
// fails to read (EIO, EACCES ...) is not broken: it stays in place, the store runs on
// defaults in memory, and every Flush() reads it again before it may write. Once it reads
// as a good save it is still not written over in this run (the game's objects started
// from the defaults); the next start reads it.
//
// Keys and texts are UTF-8; bytes that are not valid UTF-8 are saved as U+FFFD (with a warning).
// Not thread-safe: use from the main thread.
class PreferenceStore {
public:
    // Memory only: nothing is read or written; Flush() succeeds without touching the disk.
    PreferenceStore() = default;

    // Loads <dir>/prefs.json (creating dir and its parents if missing). Never fails: any
    // problem leaves an empty or partial store plus warnings, and Flush() retries the disk.
    // `disk` is what reads the file and writes its new copy (the system's when null).
    // `fileName` names another file of the same kind in that folder (the desktop options).
    static PreferenceStore Open(const std::filesystem::path& dir,
                                std::shared_ptr<PreferenceDisk> disk = nullptr,
                                std::string fileName = "prefs.json");

    // $XDG_DATA_HOME/sniper when XDG_DATA_HOME is set, non-empty and absolute; otherwise
    // <home>/.local/share/sniper; ./sniper-data only for a user with no home at all.
    static std::filesystem::path DefaultDataDir();
    // $HOME when set and non-empty, else the user's home from the password database;
    // empty when neither gives one.
    static std::filesystem::path UserHome();

    // The folder holding prefs.json; empty for a memory-only store.
    const std::filesystem::path& DataDir() const { return dir; }

    int32_t GetInt(const std::string& key) const;  // 0 when absent
    void SetInt(const std::string& key, int32_t v);
    std::string GetString(const std::string& key) const;  // "" when absent
    void SetString(const std::string& key, const std::string& v);

    // True when memory holds writes that have not reached the disk yet.
    bool Dirty() const { return dirty; }

    // Writes only when dirty: a new prefs.json.tmp-<random> beside the file (exclusive,
    // never through a link), fsync, rename over it, fsync the directory. On failure the
    // data stays in memory and dirty, a warning is queued and false is returned; the next
    // call tries again. While the file could not be read, it is read first (see above).
    bool Flush();

    // True while the last Flush() could not save (cleared by one that could).
    bool Failing() const { return !lastFlushFailure.empty(); }

    // Warnings since the last call, oldest first, for the host to log.
    std::vector<std::string> TakeWarnings();

    // Nesting allowed in prefs.json before the file counts as broken (ours uses 2).
    static constexpr int kMaxDepth = 16;
    // Largest prefs.json read; anything bigger is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // Reads of prefs.json tried at start before running on defaults.
    static constexpr int kReadAttempts = 3;
    // Largest value kept: the game's biggest (the campaign's progress) takes a few KB. A
    // bigger one would be written out again at every save; it is kept aside with the file.
    static constexpr std::uintmax_t kMaxValueBytes = 1u << 20;
    // Hex digits of the random part of a temporary file's name (prefs.json.tmp-<digits>).
    static constexpr size_t kTempSuffixDigits = 16;

private:
    PreferenceStore(std::filesystem::path dir, std::shared_ptr<PreferenceDisk> disk, std::string fileName);

    std::filesystem::path FilePath() const;
    void Load();
    bool ReadLate();  // true when the file may be written over now
    void RemoveLeftoverTemps();
    static bool IsOwnTemp(std::string_view name, const std::string& saveName);
    std::filesystem::path SavePath() const;  // FilePath(), or the file its links lead to
    static std::string UnreadFailure(const std::string& problem);
    // "" when the file's shape is sound, else why it is unusable. Entries of the wrong type
    // or range, spoilt in the parse or oversized are left out and listed in badEntries;
    // the others load.
    std::string Parse(const std::string& text);
    std::string ParseInts(const nlohmann::json& ints);
    static std::optional<int64_t> WholeNumber(const nlohmann::json& v);
    std::string ParseStrings(const nlohmann::json& strings);
    void AddSpoilt(const SavedJson::Spoilt& spoilt);
    static std::string Oversized(std::uintmax_t bytes);
    void WarnBadEntries();
    std::string MoveAside();  // "" on success (or nothing left to move), else what failed
    std::string Serialize();
    std::string WriteDurably(const std::string& text);  // "" on success, else what failed
    void Warn(std::string message);
    void FlushFailed(const std::string& why);

    std::filesystem::path dir;
    std::string fileName = "prefs.json";
    std::shared_ptr<PreferenceDisk> disk;
    bool onDisk = false;
    // The file is there but the disk would not read it at start: it must be read (and be
    // gone or broken) before we write over it; a good one waits for the next start.
    enum class Unread { No, Failing, WaitsForRestart } unread = Unread::No;
    bool dirty = false;
    // The broken file could not be moved aside yet; it must be before we write over it.
    bool mustMoveAside = false;
    std::string corruptReason;
    std::vector<std::string> badEntries;  // of the file read at start
    std::string lastFlushFailure;         // so a failure repeated every frame is reported once
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
    nlohmann::json extras = nlohmann::json::object();  // unknown top-level keys, kept as found
    std::vector<std::string> warnings;
};
