#include "weapons/UnreadableSave.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace {
std::string Prefix(const std::string& key) { return key + ".unreadable-"; }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}
}  // namespace

fs::path UnreadableSave::KeepAside(const std::string& key, const std::string& text, const std::string& why) {
    const std::string head = "Saved \"" + key + "\" cannot be read (" + why + "); ";
    const fs::path dir = Preferences::DataDir();
    if (dir.empty()) {
        Log::Warning(head + "the store is memory only, so the text is not kept in a file");
        return {};
    }
    if (fs::path kept = AlreadyKept(dir, key, text); !kept.empty()) {
        Log::Warning(head + "its text is kept in " + kept.string());
        return kept;
    }
    const fs::path file = FreeName(dir, key);
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        Log::Warning(head + "could not keep its text in " + file.string());
        return {};
    }
    Log::Warning(head + "its text is kept in " + file.string());
    return file;
}

fs::path UnreadableSave::AlreadyKept(const fs::path& dir, const std::string& key, const std::string& text) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(Prefix(key), 0) == 0 && e.is_regular_file(ec) && ReadAll(e.path()) == text)
            return e.path();
    }
    return {};
}

fs::path UnreadableSave::FreeName(const fs::path& dir, const std::string& key) {
    const std::string base = Prefix(key) + Stamp();
    fs::path file = dir / (base + ".txt");
    std::error_code ec;
    for (int n = 1; fs::exists(file, ec); ++n) file = dir / (base + "-" + std::to_string(n) + ".txt");
    return file;
}
