/*
 * Checks the calls a game makes to the world outside it: opening links, sharing, quitting and
 * asking for its package name. The fixture diverts the log into two lists, so a test can tell what
 * was announced from what was refused. The launcher tests need no fixture; they look at the
 * argument list built for a link and at the search of PATH for the program that opens it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/LinkLauncher.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "support/ScopedEnv.h"

namespace {

class ServicesTest : public testing::Test {
protected:
    // The sink captures this, so it must not outlive the fixture. The destructor puts the earlier
    // sink back in its body, which runs before the lists are destroyed.
    ServicesTest() {
        previous_ = Log::SetSink(
            [this](bool warning, const std::string& line) { (warning ? warnings : lines).push_back(line); });
    }
    ~ServicesTest() override { Log::SetSink(std::move(previous_)); }
    Engine engine;
    std::vector<std::string> lines, warnings;

private:
    Log::Sink previous_;
};

TEST_F(ServicesTest, HeadlessOpenURLOnlyLogsTheLink) {
    // No mode is set here, so the test relies on headless being the starting one. The call reports
    // success although the link is only logged.
    EXPECT_TRUE(Services::OpenURL("https://play.example.com/store/apps/details?id=com.example"));
    EXPECT_EQ(lines, std::vector<std::string>{
                         "Open link: https://play.example.com/store/apps/details?id=com.example"});
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ServicesTest, OnlyWebLinksAreOpened) {
    std::string handed;
    Services::SetMode(Services::Mode::Desktop);
    Services::SetLinkHandler([&](const std::string& link) {
        handed = link;
        return true;
    });
    // Each entry fails in its own way: another scheme, something that reads as a command option,
    // no host, a space, a line break, nothing at all. Seven links must give exactly seven
    // warnings.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://", "http://a b",
                             "https://x.example/\n--new-window", ""}) {
        EXPECT_FALSE(Services::OpenURL(link)) << link;
    }
    EXPECT_EQ(warnings.size(), 7u);
    EXPECT_TRUE(handed.empty()) << "a refused link reaches no opener";
    EXPECT_TRUE(Services::OpenURL("http://example.com/privacy"));
    EXPECT_EQ(handed, "http://example.com/privacy") << "the desktop client's handler gets accepted links";
}

TEST(LinkLauncher, LinkWithShellMetacharactersIsOneArgument) {
    const std::string link = "https://x.example/a;rm -rf ~&b=$(id)|`id`'\"><*";
    // Program and link are separate elements, and the link must come through byte for byte;
    // quoting or escaping it would change the address.
    EXPECT_EQ(LinkLauncher::Arguments(link), (std::vector<std::string>{"xdg-open", link}));
}

TEST(LinkLauncher, OpenerIsFoundOnlyInAbsolutePathEntries) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path root = fs::path(testing::TempDir()) / ("opener-" + std::to_string(::getpid()));
    for (const char* folder : {"here", "bin"}) {
        fs::create_directories(root / folder);
        std::ofstream(root / folder / "xdg-open") << "#!/bin/sh\n";
        // Both copies are made executable, so only the form of the PATH entry decides which one
        // may be found.
        fs::permissions(root / folder / "xdg-open", fs::perms::owner_all);
    }
    const fs::path previous = fs::current_path();
    fs::current_path(root / "here");  // an opener planted in the working folder
    const std::string bin = (root / "bin").string();
    // By Unix custom an empty PATH entry means the working folder, so "", ":" and "." all point at
    // the planted copy, as does "../here" from inside it. Such entries are passed over, not fatal
    // to the search: ".:" followed by bin still finds the one in bin.
    const struct {
        std::string path;
        fs::path found;
    } cases[] = {
        {"", {}},
        {".", {}},
        {":", {}},
        {"../here", {}},
        {".:" + bin, root / "bin" / "xdg-open"},
        {"::" + bin, root / "bin" / "xdg-open"},
        {"/nonexistent:" + bin, root / "bin" / "xdg-open"},
    };
    for (const auto& c : cases) {
        ScopedEnv path("PATH", c.path);
        EXPECT_EQ(LinkLauncher::FindOpener(), c.found) << "PATH=" << c.path;
    }
    // Step out before deleting, or the process would be left in a folder that no longer exists.
    fs::current_path(previous);
    fs::remove_all(root);
}

TEST_F(ServicesTest, ShareIsLoggedHeadless) {
    Services::Share("Ridgeline", "Take the shot! https://example.com");
    EXPECT_EQ(lines, std::vector<std::string>{"Share: Ridgeline: Take the shot! https://example.com"});
}

TEST_F(ServicesTest, QuitEndsTheLoop) {
    // Hides the fixture's engine of the same name; the quit request is expected on this newer one.
    Engine engine;
    // An unsaved change comes first, or a clean store after Quit would prove nothing.
    Preferences::Store().SetInt("Coins", 5);
    Services::Quit();
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_FALSE(Preferences::Store().Dirty()) << "quitting makes the preferences durable";
}

TEST(Services, PackageIdentifierComesFromSettings) {
    Engine engine;
    EXPECT_EQ(Services::PackageIdentifier(), "") << "a new engine has no settings";
    Settings::Install({{"packageId", "com.example.game"}});
    EXPECT_EQ(Services::PackageIdentifier(), "com.example.game");
}

}  // namespace
