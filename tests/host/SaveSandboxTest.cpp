#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/SniperProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(SNIPER_TEST_FIXTURES) / "../../content";

struct HostileSave {
    const char* name;
    const char* prefs;       // prefs.json as planted
    const char* linkedName;  // a name in the data folder made a link to the outside victim; "" for none
};

std::ostream& operator<<(std::ostream& out, const HostileSave& c) { return out << c.name; }

// Every file under `dir` with its bytes (links as their target), to see what a run changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_symlink()) {
            files[entry.path().string()] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// A save built to send the game outside its data folder: path-like keys and texts, saved
// progress that reads as a path, links planted where the game makes files. The bot plays a
// mission on it (reading and writing both saved progress texts); nothing outside changes.
class SaveSandboxTest : public testing::TestWithParam<HostileSave> {
protected:
    SaveSandboxTest() {
        fs::remove_all(root);
        fs::create_directories(data);
        fs::create_directories(outside);
        std::ofstream(outside / "victim") << "untouched";
    }
    ~SaveSandboxTest() override { fs::remove_all(root); }

    fs::path root = fs::path(testing::TempDir()) /
                    ("sniper-sandbox-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::path data = root / "data";
    fs::path outside = root / "outside";
};

TEST_P(SaveSandboxTest, NothingOutsideTheDataFolderIsReadOrWritten) {
    std::ofstream(data / "prefs.json") << GetParam().prefs;
    if (*GetParam().linkedName) fs::create_symlink(outside / "victim", data / GetParam().linkedName);
    const auto before = Snapshot(outside);

    SniperProcess run = SniperProcess::Run("--headless --autoplay --missions 1 --seed 3 --content '" +
                                           kContent.string() + "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Snapshot(outside), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2)
        << "nothing made beside";
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename() == GetParam().linkedName) continue;
        EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, SaveSandboxTest,
    testing::Values(HostileSave{"PathKeys",
                                R"({"ints": {"../outside/victim": 1, "/etc/passwd": 2},
                        "strings": {"../../outside/victim": "x", "LoadoutsUnlock": "../outside/victim"}})",
                                ""},
                    HostileSave{"ProgressReadsAsAPath",
                                R"({"ints": {}, "strings": {"SaveMapData": "../outside/victim",
                        "SaveWeaponsData": "/etc/passwd"}})",
                                ""},
                    HostileSave{"LockIsALinkOut", R"({"ints": {}, "strings": {}})", "prefs.lock"},
                    HostileSave{"LeftoverTempIsALinkOut", R"({"ints": {}, "strings": {}})",
                                "prefs.json.tmp-0123456789abcdef"},
                    HostileSave{"BrokenSaveBesideALinkOut", R"({"ints": [)", "prefs.json.corrupt-x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
