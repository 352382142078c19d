#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "platform/content/ContentFolder.h"

namespace fs = std::filesystem;

namespace {

// A folder with a good template for the fuzzed file to refer to.
const fs::path& Folder() {
    static const ScratchFolder scratch("content");
    static const fs::path dir = [] {
        const fs::path& d = scratch.path;
        fs::create_directories(d / "templates");
        fs::create_directories(d / "assets");
        std::ofstream(d / "templates/Crate.json")
            << R"({"root": {"name": "Crate", "components": [{"type": "Text", "text": "crate"}]}})";
        return d;
    }();
    return dir;
}

}  // namespace

// Any scene, template or asset file loads or is reported; every report line names a file
// of the folder, and nothing crashes or throws.
void FuzzTargets::ContentFile(const uint8_t* data, size_t size) {
    if (size == 0) return;
    static const char* const places[] = {"scenes/Fuzz.json", "templates/Fuzz.json", "assets/Fuzz.json"};
    const char* place = places[data[0] % 3];
    const fs::path& dir = Folder();
    for (const char* p : places) fs::remove(dir / p);
    fs::create_directories((dir / place).parent_path());
    std::ofstream(dir / place, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    ContentFolder folder;
    std::string error;
    FUZZ_CHECK(folder.Open(dir, error));
    const std::string prefix = dir.filename().string() + "/";
    for (const std::string& line : folder.CheckAll()) FUZZ_CHECK(line.starts_with(prefix));
}
