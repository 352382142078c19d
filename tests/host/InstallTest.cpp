/*
 * Installs the built game into a throwaway prefix in the temp folder, checks that the expected
 * files arrived, then starts the installed binary from an unrelated folder. External commands go
 * through one shell helper that returns the exit code with the combined output, so a failed check
 * can print what the command said. The later steps mean nothing without a finished install, which
 * is why that check alone ends the test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Shell {
    // Stays -1 when popen fails or the shell does not exit normally, so neither case can pass for
    // success.
    int exitCode = -1;
    std::string output;
};

Shell RunShell(const std::string& command) {
    Shell s;
    // The redirect binds to the last command of an && list: in "cd X && game" it covers the game,
    // not cd.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return s;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) s.output.append(buffer, n);
    const int status = pclose(pipe);
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// Lets the shell take spaces literally; the path must hold no single quote itself.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// `cmake --install` into a fresh prefix; the installed game, started from a folder with
// no content of its own, uses the installed content rather than the source tree's.
TEST(InstallTest, InstalledGameStartsFromItsPrefix) {
    const fs::path root = fs::temp_directory_path() / ("sniper-install-" + std::to_string(getpid()));
    const fs::path prefix = root / "prefix", elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path build = fs::path(SNIPER_BINARY).parent_path();
    const Shell install = RunShell("cmake --install " + Quoted(build) + " --prefix " + Quoted(prefix));
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const std::string id = "com.ridgelinestudio.sniper";
    const fs::path desktop = prefix / "share/applications" / (id + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");
    for (const fs::path& file :
         {prefix / "bin/sniper", prefix / "share/sniper/settings.json", desktop, metainfo,
          prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
          prefix / "share/icons/hicolor/48x48/apps" / (id + ".png"),
          prefix / "share/icons/hicolor/256x256/apps" / (id + ".png"), prefix / "share/man/man6/sniper.6",
          prefix / "share/doc/sniper/LICENSE", prefix / "share/sniper/pictures/window_icon.png"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // The desktop's own checks, where the test machine has them (scripts/deps.sh test installs them).
    for (const std::string& validator :
         {"desktop-file-validate " + Quoted(desktop), "appstreamcli validate --no-net " + Quoted(metainfo)}) {
        // The tool is the text before the first space, "desktop-file-validate" for the first
        // entry.
        const std::string tool = validator.substr(0, validator.find(' '));
        if (RunShell("command -v " + tool).exitCode != 0) {
            std::printf("%s not installed: not run\n", tool.c_str());
            continue;
        }
        const Shell v = RunShell(validator);
        EXPECT_EQ(v.exitCode, 0) << validator << "\n" << v.output;
    }

    const std::string game = "cd " + Quoted(elsewhere) + " && " + Quoted(prefix / "bin" / "sniper");
    const Shell check = RunShell(game + " --check-content");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output, "Content OK: " + (prefix / "share" / "sniper").string() + "\n");
    // The data folder lies under root, so it goes away with the rest.
    const Shell play = RunShell(game + " --headless --frames 30 --data-dir " + Quoted(root / "data"));
    EXPECT_EQ(play.exitCode, 0) << play.output;
    fs::remove_all(root);
}

}  // namespace
