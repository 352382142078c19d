#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The real game, headless, on the project's content, playing one script.
GameRun PlayScript(const fs::path& dataDir, const std::string& script) {
    const fs::path fixtures = SNIPER_TEST_FIXTURES;
    const std::string command = std::string("'") + SNIPER_BINARY + "' --headless --seed 5 --content '" +
                                (fixtures / "../../content").string() + "' --data-dir '" + dataDir.string() +
                                "' --script '" + (fixtures / "scripts" / script).string() + "' 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The whole front end from a fresh install: splash, menu, settings, store, character,
// mission selection, loading and the mission scene, and back; then a second run on the
// same data folder that sees what the first one saved.
class FrontEndScriptTest : public testing::Test {
protected:
    FrontEndScriptTest() {
        data = fs::path(testing::TempDir()) / ("sniper-frontend-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    ~FrontEndScriptTest() override { fs::remove_all(data); }

    fs::path data;
};

TEST_F(FrontEndScriptTest, FreshInstallWalksTheWholeFrontEndAndASecondRunSeesItsSaves) {
    const GameRun first = PlayScript(data, "frontend-walk.txt");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(data / "prefs.json"));

    const GameRun second = PlayScript(data, "frontend-second-run.txt");
    EXPECT_EQ(second.exitCode, 0) << second.output;
}

TEST_F(FrontEndScriptTest, FreshInstallReachesAWaveLevelAndIsPaidForAVideo) {
    const GameRun run = PlayScript(data, "wave-levels-walk.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
