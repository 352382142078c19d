#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/prefs/SavedJson.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// How a warning ends for an entry of the two sections that is not loaded.
constexpr const char* kAtDefault = "; it is left at its default";

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::error_code(errno, std::generic_category()).message();
}

// Keys and texts come from the file or the game; quote them so empty or odd ones stay visible.
std::string Quoted(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    // Close reports deferred write errors, so the write path must check it.
    bool Close() {
        int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

struct FileRead {
    enum Kind {
        Ok,
        Missing,   // no file at all: a fresh install
        Failed,    // the disk refused (EIO, EACCES, ENOMEM ...): the file may be fine
        Unusable,  // it is there but cannot be ours (not a regular file, too large)
    } kind = Ok;
    std::string problem;
};

FileRead ReadWholeFile(PreferenceDisk& disk, const fs::path& path, std::string& text) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below.
    FileDescriptor file(disk.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {FileRead::Missing, ""};
        return {FileRead::Failed, ErrnoText("cannot be opened")};
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return {FileRead::Failed, ErrnoText("cannot be inspected")};
    if (!S_ISREG(info.st_mode)) return {FileRead::Unusable, "is not a regular file"};
    if (static_cast<std::uintmax_t>(info.st_size) > PreferenceStore::kMaxFileBytes) {
        return {FileRead::Unusable,
                "is larger than " + std::to_string(PreferenceStore::kMaxFileBytes >> 20) + " MiB"};
    }
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = disk.Read(file.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {FileRead::Failed, ErrnoText("cannot be read")};
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    return {};
}

// A read error is not a broken file: the disk may answer on the next try.
FileRead ReadWithRetries(PreferenceDisk& disk, const fs::path& path, std::string& text) {
    FileRead read = ReadWholeFile(disk, path, text);
    for (int attempt = 1; read.kind == FileRead::Failed && attempt < PreferenceStore::kReadAttempts;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        read = ReadWholeFile(disk, path, text);
    }
    return read;
}

std::string WriteAll(PreferenceDisk& disk, int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = disk.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoText("write failed");
        done += static_cast<size_t>(n);
    }
    return "";
}

// Without this the rename itself may be lost on power failure.
std::string SyncDirectory(const fs::path& dir) {
    FileDescriptor handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0) return ErrnoText("cannot open the folder to sync it");
    // Some file systems cannot sync a directory; the rename is as durable as they allow.
    if (::fsync(handle.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        return ErrnoText("folder sync failed");
    }
    return "";
}

// Renames without ever replacing an existing file; false with errno set on failure.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File system without RENAME_NOREPLACE: link() refuses to replace too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

// A fresh entry in the folder: never an existing file, and never a link planted there.
int CreateExclusive(const fs::path& dir, const std::string& prefix, fs::path& created) {
    static std::mt19937_64 names(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        static_assert(PreferenceStore::kTempSuffixDigits == 16);
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(names()));
        created = dir / (prefix + suffix);
        int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path dir, std::shared_ptr<PreferenceDisk> disk, std::string fileName)
    : dir(std::move(dir)),
      fileName(std::move(fileName)),
      disk(disk ? std::move(disk) : PreferenceDisk::System()),
      onDisk(true) {}

PreferenceStore PreferenceStore::Open(const fs::path& dir, std::shared_ptr<PreferenceDisk> disk,
                                      std::string fileName) {
    PreferenceStore store(dir, std::move(disk), std::move(fileName));
    store.Load();
    return store;
}

fs::path PreferenceStore::UserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    // A session started without HOME (a service, some launchers) still has a user.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}

fs::path PreferenceStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG variables and would depend on the working folder.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "sniper";
    const fs::path home = UserHome();
    if (!home.empty()) return home / ".local" / "share" / "sniper";
    return fs::path(".") / "sniper-data";
}

int32_t PreferenceStore::GetInt(const std::string& key) const {
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int32_t v) {
    auto [it, inserted] = ints.try_emplace(key, v);
    if (!inserted) {
        // Screens rewrite the same values on every start; that is no reason to touch the disk.
        if (it->second == v) return;
        it->second = v;
    }
    dirty = true;
}

std::string PreferenceStore::GetString(const std::string& key) const {
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& v) {
    auto [it, inserted] = strings.try_emplace(key, v);
    if (!inserted) {
        if (it->second == v) return;
        it->second = v;
    }
    dirty = true;
}

bool PreferenceStore::Flush() {
    if (!dirty) return true;
    if (!onDisk) {
        dirty = false;
        return true;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        FlushFailed("the folder cannot be created: " + ec.message());
        return false;
    }
    if (unread != Unread::No && !ReadLate()) return false;
    std::string failure = mustMoveAside ? MoveAside() : "";
    if (failure.empty()) failure = WriteDurably(Serialize());
    if (!failure.empty()) {
        FlushFailed(failure);
        return false;
    }
    dirty = false;
    lastFlushFailure.clear();
    return true;
}

std::vector<std::string> PreferenceStore::TakeWarnings() { return std::exchange(warnings, {}); }

fs::path PreferenceStore::FilePath() const { return dir / fileName; }

void PreferenceStore::Load() {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Warn("Cannot create the preferences folder " + dir.string() + " (" + ec.message() +
             "); progress will not be saved until it can be created.");
    }
    RemoveLeftoverTemps();
    std::string text;
    const FileRead read = ReadWithRetries(*disk, FilePath(), text);
    if (read.kind == FileRead::Missing) return;
    if (read.kind == FileRead::Failed) {
        unread = Unread::Failing;
        lastFlushFailure = UnreadFailure(read.problem);
        Warn("Saved preferences " + FilePath().string() + " " + read.problem +
             "; running on defaults in memory. The file is left as it is and not saved over; it is read "
             "again before every save.");
        return;
    }
    std::string problem = read.kind == FileRead::Unusable ? read.problem : Parse(text);
    if (problem.empty() && !badEntries.empty()) {
        WarnBadEntries();
        // The file on disk is whole again at once, not only when something changes.
        dirty = true;
        Flush();
        return;
    }
    if (problem.empty()) {
        if (!extras.empty()) {
            std::string names;
            for (const auto& item : extras.items()) names += (names.empty() ? "" : ", ") + Quoted(item.key());
            Warn("Saved preferences " + FilePath().string() + " have unknown entries " + names +
                 " (saved by a newer version?); they are kept unchanged.");
        }
        return;
    }
    ints.clear();
    strings.clear();
    extras = json::object();
    badEntries.clear();
    corruptReason = problem;
    mustMoveAside = true;
    std::string failure = MoveAside();
    if (!failure.empty()) {
        lastFlushFailure = failure;
        Warn("Saved preferences " + FilePath().string() + " cannot be used (" + problem + ") and " + failure +
             "; starting from defaults, and it will not be saved over until it can be moved.");
    }
}

bool PreferenceStore::ReadLate() {
    if (unread == Unread::WaitsForRestart) return false;
    std::string text;
    const FileRead read = ReadWholeFile(*disk, FilePath(), text);
    if (read.kind == FileRead::Failed) {
        FlushFailed(UnreadFailure(read.problem));
        return false;
    }
    if (read.kind == FileRead::Missing) {
        unread = Unread::No;  // nothing left to protect
        return true;
    }
    PreferenceStore fromFile;
    std::string problem = read.kind == FileRead::Unusable ? read.problem : fromFile.Parse(text);
    if (problem.empty() && !fromFile.badEntries.empty()) problem = fromFile.badEntries.front();
    if (!problem.empty()) {
        // Broken after all: kept aside as at start, then what the game did on defaults is saved.
        unread = Unread::No;
        corruptReason = problem;
        mustMoveAside = true;
        return true;
    }
    // A good save, but the game has been running on defaults: taking it now would let
    // objects that read the defaults write them over it later. It waits for the next start.
    unread = Unread::WaitsForRestart;
    lastFlushFailure = "the saved file can be read again";
    Warn("Saved preferences " + FilePath().string() +
         " can be read again, but this session started on defaults without them: restart the game to go "
         "on from them. Nothing is saved over them until then.");
    return false;
}

void PreferenceStore::RemoveLeftoverTemps() {
    // A write cut short (a crash, a full disk) leaves its temporary file; older versions
    // used the one name prefs.json.tmp. Only names the game makes are removed (a file a
    // player put there stays), and unlink never follows a link, so this is safe.
    const fs::path target = SavePath();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        if (IsOwnTemp(entry.path().filename().string(), target.filename().string()))
            ::unlink(entry.path().c_str());
    }
}

bool PreferenceStore::IsOwnTemp(std::string_view name, const std::string& saveName) {
    if (!name.starts_with(saveName + ".tmp")) return false;
    name.remove_prefix(saveName.size() + 4);
    if (name.empty()) return true;
    return name.size() == 1 + kTempSuffixDigits && name.front() == '-' &&
           name.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

// A prefs.json that links to a save elsewhere (a synced folder) is saved there, and the
// link stays; the temporary file and the copy kept aside go beside the file it names.
fs::path PreferenceStore::SavePath() const {
    fs::path path = FilePath();
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hop) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

std::string PreferenceStore::UnreadFailure(const std::string& problem) {
    return "the saved file " + problem + ", so it is not saved over";
}

std::string PreferenceStore::Parse(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
    SavedJson::Result parsed = SavedJson::Parse(text, kMaxDepth);
    if (parsed.problem == SavedJson::Problem::Malformed) return "it is not valid JSON: " + parsed.detail;
    const json& doc = parsed.doc;
    if (!doc.is_object()) return std::string("the top level is ") + doc.type_name() + ", not an object";
    for (const auto& item : doc.items()) {
        std::string problem;
        if (item.key() == "ints") {
            problem = ParseInts(item.value());
        } else if (item.key() == "strings") {
            problem = ParseStrings(item.value());
        } else if (const size_t bytes = item.value().dump().size(); bytes > kMaxValueBytes) {
            badEntries.push_back("entry " + Quoted(item.key()) + Oversized(bytes) + "; it is left out");
        } else {
            extras[item.key()] = item.value();
        }
        if (!problem.empty()) return problem;
    }
    for (const SavedJson::Spoilt& spoilt : parsed.spoilt) AddSpoilt(spoilt);
    return "";
}

// A value the parse left out: an entry of the two sections, a section itself (named
// twice), or an entry of another version, which is then left out whole.
void PreferenceStore::AddSpoilt(const SavedJson::Spoilt& spoilt) {
    const std::string& top = spoilt.path.front();
    const bool section = top == "ints" || top == "strings";
    // Deeper inside an entry of a section: the entry's type is wrong too, and said so.
    if (section && spoilt.path.size() > 2) return;
    if (section && spoilt.path.size() == 2) {
        badEntries.push_back(Quoted(top) + " entry " + Quoted(spoilt.path[1]) + " " + spoilt.what +
                             (spoilt.firstKept ? "" : kAtDefault));
    } else if (section) {
        badEntries.push_back("the section " + Quoted(top) + " " + spoilt.what);
    } else if (spoilt.path.size() == 1) {
        badEntries.push_back("entry " + spoilt.where + " " + spoilt.what);
    } else {
        // Inside an entry of another version: that entry is left out whole.
        extras.erase(top);
        badEntries.push_back("entry " + spoilt.where + " " + spoilt.what + "; " + Quoted(top) +
                             " is left out");
    }
}

std::string PreferenceStore::Oversized(std::uintmax_t bytes) {
    return " takes " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxValueBytes >> 20) + " MiB any entry of the game needs";
}

std::string PreferenceStore::ParseInts(const json& values) {
    if (!values.is_object()) return std::string("\"ints\" is ") + values.type_name() + ", not an object";
    for (const auto& item : values.items()) {
        const std::string entry = "\"ints\" entry " + Quoted(item.key());
        const std::optional<int64_t> whole = WholeNumber(item.value());
        if (!whole) {
            badEntries.push_back(entry + " is " + item.value().type_name() + ", not a whole number" +
                                 kAtDefault);
            continue;
        }
        // The library would wrap a wider number silently; a wrapped coin balance is worse than none.
        if (*whole < std::numeric_limits<int32_t>::min() || *whole > std::numeric_limits<int32_t>::max()) {
            badEntries.push_back(entry + " = " + item.value().dump() +
                                 " is outside the 32-bit integer range" + kAtDefault);
            continue;
        }
        ints[item.key()] = static_cast<int32_t>(*whole);
    }
    return "";
}

// The value as a whole number, held to the int64 range (wider ones come back as one past
// the int32 range); none when it is not a number without a fraction (12.0 and 1e3 are).
std::optional<int64_t> PreferenceStore::WholeNumber(const json& v) {
    constexpr int64_t kBeyond = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    if (v.is_number_unsigned()) return std::min<uint64_t>(v.get<uint64_t>(), kBeyond);
    if (v.is_number_integer()) return v.get<int64_t>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    if (d != std::trunc(d)) return std::nullopt;
    if (d >= static_cast<double>(kBeyond)) return kBeyond;
    if (d < -static_cast<double>(kBeyond)) return -kBeyond - 1;
    return static_cast<int64_t>(d);
}

std::string PreferenceStore::ParseStrings(const json& values) {
    if (!values.is_object()) return std::string("\"strings\" is ") + values.type_name() + ", not an object";
    for (const auto& item : values.items()) {
        const std::string entry = "\"strings\" entry " + Quoted(item.key());
        if (!item.value().is_string()) {
            badEntries.push_back(entry + " is " + item.value().type_name() + ", not text" + kAtDefault);
            continue;
        }
        const std::string& text = item.value().get_ref<const std::string&>();
        // Carried on, it would be written out again at every save: kept aside with the file.
        if (text.size() > kMaxValueBytes) {
            badEntries.push_back(entry + Oversized(text.size()) + kAtDefault);
            continue;
        }
        strings[item.key()] = text;
    }
    return "";
}

std::string PreferenceStore::MoveAside() {
    // A file that is no save at all may be anything a link names: then the link itself is
    // moved aside and what it names is left alone.
    const fs::path file = badEntries.empty() ? FilePath() : SavePath();
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    fs::path keptAs = base;
    for (int suffix = 1; !RenameNoReplace(file, keptAs); ++suffix) {
        if (errno == ENOENT) {
            // Someone removed it meanwhile: nothing left to protect.
            mustMoveAside = false;
            return "";
        }
        if (errno != EEXIST || suffix > 1000) return ErrnoText("cannot move it aside to " + keptAs.string());
        keptAs = base + "-" + std::to_string(suffix);
    }
    mustMoveAside = false;
    if (!badEntries.empty()) {
        Warn("Saved preferences " + FilePath().string() +
             " had entries that cannot be used; kept the file as " + keptAs.string() +
             " and loaded its other entries.");
    } else {
        Warn("Saved preferences " + FilePath().string() + " cannot be used (" + corruptReason +
             "); kept it as " + keptAs.string() + " and started from defaults.");
    }
    badEntries.clear();
    return "";
}

// A hand edit or a damaged byte spoils one entry, not the save: the others load, the file
// is kept aside as it was (the next save writes a whole one), and each bad entry is named.
void PreferenceStore::WarnBadEntries() {
    for (const std::string& entry : badEntries)
        Warn("Saved preferences " + FilePath().string() + ": " + entry + ".");
    corruptReason = badEntries.front();
    mustMoveAside = true;
    if (std::string failure = MoveAside(); !failure.empty()) {
        lastFlushFailure = failure;
        Warn("Saved preferences " + FilePath().string() + " could not be kept aside (" + failure +
             "); it will not be saved over until it can be moved.");
    }
}

std::string PreferenceStore::Serialize() {
    json doc = extras;
    doc["ints"] = ints;
    doc["strings"] = strings;
    try {
        return doc.dump(2) + "\n";
    } catch (const json::type_error&) {
        Warn(
            "Preferences hold a key or text that is not valid UTF-8; its invalid bytes are saved as U+FFFD.");
        return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
}

std::string PreferenceStore::WriteDurably(const std::string& text) {
    // A crash at any point leaves either the old prefs.json or the new one, never half of one.
    const fs::path target = SavePath();
    const fs::path folder = target.parent_path();
    fs::path temp;
    FileDescriptor file(CreateExclusive(folder, target.filename().string() + ".tmp-", temp));
    if (file.Get() < 0) return ErrnoText("cannot create a temporary file in " + folder.string());
    std::string failure = WriteAll(*disk, file.Get(), text);
    if (failure.empty() && ::fsync(file.Get()) != 0) failure = ErrnoText("sync failed");
    if (failure.empty() && !file.Close()) failure = ErrnoText("close failed");
    if (failure.empty() && std::rename(temp.c_str(), target.c_str()) != 0) {
        failure = ErrnoText("cannot rename " + temp.string());
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failure;
    }
    return SyncDirectory(folder);
}

void PreferenceStore::Warn(std::string message) { warnings.push_back(std::move(message)); }

void PreferenceStore::FlushFailed(const std::string& why) {
    if (why == lastFlushFailure) return;
    lastFlushFailure = why;
    Warn("Cannot save preferences to " + FilePath().string() + " (" + why +
         "); changes are kept in memory and saving is retried.");
}
