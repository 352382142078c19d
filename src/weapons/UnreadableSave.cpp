/*
 * Both public calls build a file name prefix and the start of a warning, then hand over to Keep.
 * Keep looks for a file that already holds the same text and writes a new one only when there is
 * none, so loading the same damaged save again adds no copies. An empty path means that no file
 * holds the text.
 */
#include "weapons/UnreadableSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Local time to the second, 15 characters, so two texts kept within one second get the same stamp.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from what is done; an
    // interrupted call is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

fs::path UnreadableSave::KeepAside(const std::string& key, const std::string& text, const std::string& why) {
    return Keep(key + ".unreadable-", text, "Saved \"" + key + "\" cannot be read (" + why + "); ");
}

fs::path UnreadableSave::KeepBeforeReset(const std::string& key, const std::string& text,
                                         const std::string& resetText) {
    // Nothing is lost in these two cases, so no file is made and no warning is logged.
    if (text.empty() || text == resetText) return {};
    return Keep(key + ".before-reset-", text,
                "Saved \"" + key + "\" is replaced by the first-run reset (\"FirstRun\" was not 1); ");
}

fs::path UnreadableSave::Keep(const std::string& prefix, const std::string& text, const std::string& head) {
    const fs::path dir = Preferences::DataDir();
    if (dir.empty()) {
        Log::Warning(head + "the store is memory only, so the text is not kept in a file");
        return {};
    }
    fs::path file = AlreadyKept(dir, prefix, text);
    if (file.empty()) file = WriteNew(dir, prefix, text);
    if (file.empty()) {
        Log::Warning(head + "could not keep its text in " + (dir / (prefix + "*.txt")).string());
        return {};
    }
    Log::Warning(head + "its text is kept in " + file.string());
    return file;
}

fs::path UnreadableSave::AlreadyKept(const fs::path& dir, const std::string& prefix,
                                     const std::string& text) {
    // A folder that cannot be opened yields no entries here, and Keep goes on to try a new file.
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // The name is tested first, so only files of the same key and kind are read in full.
        if (name.rfind(prefix, 0) == 0 && e.is_regular_file(ec) && ReadAll(e.path()) == text) return e.path();
    }
    return {};
}

fs::path UnreadableSave::WriteNew(const fs::path& dir, const std::string& prefix, const std::string& text) {
    const std::string base = prefix + Stamp();
    // Tries the plain name, then "-1" up to "-999".
    for (int n = 0; n < 1000; ++n) {
        const fs::path file = dir / (base + (n ? "-" + std::to_string(n) : "") + ".txt");
        // Exclusive and no-follow: an existing entry or a planted link is never written through.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name leads to another try; other errors end the attempt.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        const bool written = WriteAll(fd, text);
        // Closing comes first in the test so the descriptor is released even after a failed write.
        // A failed close also counts as failure, since an error can surface that late, and the
        // partial copy is then removed.
        if (::close(fd) == 0 && written) return file;
        ::unlink(file.c_str());
        return {};
    }
    return {};
}
