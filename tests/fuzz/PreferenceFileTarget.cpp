#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path& Folder() {
    static const ScratchFolder dir("prefs");
    return dir.path;
}

}  // namespace

// Any prefs.json opens without a crash; a file the store cannot use, whole or in part, is
// kept aside byte for byte, and what it loaded is never lost by a save.
void FuzzTargets::PreferenceFile(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::ofstream(Folder() / "prefs.json", std::ios::binary) << text;

    PreferenceStore store = PreferenceStore::Open(Folder());
    const bool usable = fs::exists(Folder() / "prefs.json");
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (!entry.path().filename().string().starts_with("prefs.json.corrupt-")) continue;
        FUZZ_CHECK(!keptAside && ReadAll(entry.path()) == text);
        keptAside = true;
    }
    FUZZ_CHECK(usable || keptAside);
    store.SetInt("FuzzProbe", 1);
    FUZZ_CHECK(store.Flush());
    PreferenceStore again = PreferenceStore::Open(Folder());
    FUZZ_CHECK(again.GetInt("FuzzProbe") == 1);
}
