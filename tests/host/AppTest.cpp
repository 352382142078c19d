/*
 * Checks the game's host from opening a content folder to the exit code, both by running App
 * inside the test and by starting the game as a separate process. Each test gets its own content
 * and data folders; runs leave preferences and a validation record in the data folder, and the
 * tests read those files back or look at exit codes and printed lines. An App holds its data
 * folder from Open until it is destroyed, so a test that opens the folder again lets the earlier
 * App go first, unless the refusal is what it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "ai/AITrace.h"
#include "host/headless/App.h"
#include "host/headless/ExitCodes.h"
#include "platform/content/ValidationRecord.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"
#include "support/SniperProcess.h"

namespace fs = std::filesystem;

namespace {

// Counts the runs of the game in the saved preferences.
class RunCounter : public Component {
public:
    // An unset key counts as 0, so the first run saves 1; the second reaches 2 only if the first
    // one's value came back from disk.
    void OnStart() override { Preferences::Store().SetInt("Runs", Preferences::Store().GetInt("Runs") + 1); }
};

class Blinker : public Component {
public:
    void Start() { StartRoutine("Blink", Blink()); }

private:
    // The wait makes this function a coroutine; one is enough, since the test looks just for a
    // trace of the routine.
    static Routine Blink() { co_await Wait::NextFrame(); }
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before an App or a child process opens it. An existing file is replaced.
    std::ofstream(file) << text;
}

std::string Read(const fs::path& file) {
    // A missing file reads as an empty string, so a search in it fails the expectation instead of
    // stopping the test.
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Process = SniperProcess;

Process RunSniper(const std::string& args) { return SniperProcess::Run(args); }

// A throw-away content folder (boot scene "Boot" with a title label) and data folder.
class AppTest : public testing::Test {
protected:
    AppTest() {
        // Process id and test name keep tests that run side by side in separate folders; anything
        // left under the same name is removed before use.
        root = fs::path(testing::TempDir()) / ("sniper-app-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        content = root / "content";
        data = root / "data";
        Write(content / "settings.json", R"({"bootScene": "Boot", "packageId": "com.example.test"})");
        Write(content / "scenes/Boot.json", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "Hello"}]}]}]})");
        options.headless = true;
        options.content = content;
        options.dataDir = data;
    }
    ~AppTest() override { fs::remove_all(root); }

    // One run of the game whose boot scene counts runs; returns the exit code.
    int RunCountingGame(int64_t frames) {
        // Destroyed when this returns, which frees the data folder for the next run or a child
        // process.
        App app;
        options.frames = frames;
        if (int rc = app.Open(options)) return rc;
        // Has to come before StartBootScene, so that the scene started as Boot is this one with
        // the counter.
        app.engine().RegisterScene(
            "Boot", [](Scene& s) { Engine::Get().CreateObjectIn(s, "Counter")->AddComponent<RunCounter>(); });
        if (int rc = app.StartBootScene()) return rc;
        return app.RunHeadless(options);
    }

    std::string Args() const {
        return "--headless --content '" + content.string() + "' --data-dir '" + data.string() + "'";
    }

    fs::path root, content, data;
    LaunchOptions options;
};

TEST_F(AppTest, PreferencesSetDuringARunAreOnDiskAfterItAndSeenByTheNext) {
    ASSERT_EQ(RunCountingGame(3), 0);
    EXPECT_NE(Read(data / "prefs.json").find("\"Runs\": 1"), std::string::npos) << Read(data / "prefs.json");
    ASSERT_EQ(RunCountingGame(3), 0);
    EXPECT_NE(Read(data / "prefs.json").find("\"Runs\": 2"), std::string::npos) << Read(data / "prefs.json");
}

TEST_F(AppTest, PreferencesReachTheDiskAtTheEndOfTheFrame) {
    App app;
    ASSERT_EQ(app.Open(options), 0);
    app.engine().RegisterScene(
        "Boot", [](Scene& s) { Engine::Get().CreateObjectIn(s, "Counter")->AddComponent<RunCounter>(); });
    ASSERT_EQ(app.StartBootScene(), 0);
    app.engine().Step(Time::kFixedStep);  // loads the scene
    app.engine().Step(Time::kFixedStep);  // starts the counter
    EXPECT_NE(Read(data / "prefs.json").find("\"Runs\": 1"), std::string::npos) << "written before exit";
}

// The switch reaches the engine the app opens: a routine of the boot scene is traced.
TEST_F(AppTest, TraceRoutinesSwitchReachesTheEngine) {
    for (bool trace : {false, true}) {
        App app;
        options.traceRoutines = trace;
        ASSERT_EQ(app.Open(options), 0);
        // Capturing starts after Open, so start-up lines stay out of it; with the switch off, the
        // same routine must leave no trace line.
        LogCapture log;
        GameObject::Create("Blinker")->AddComponent<Blinker>()->Start();
        EXPECT_EQ(log.Contains("routine 0.000 'Blinker'"), trace) << "trace " << trace;
    }
}

// Likewise the characters' state trace.
TEST_F(AppTest, TraceAiSwitchReachesTheEngine) {
    for (bool trace : {false, true}) {
        App app;
        options.traceAi = trace;
        ASSERT_EQ(app.Open(options), 0);
        EXPECT_EQ(app.engine().Service<AITrace>().on, trace) << "trace " << trace;
    }
}

TEST_F(AppTest, JsonErrorThatEscapesAReaderEndsTheRunWithoutSaving) {
    ASSERT_EQ(RunCountingGame(3), 0);
    const std::string saved = Read(data / "prefs.json");
    testing::internal::CaptureStderr();
    int rc = 0;
    {
        App app;
        // Guarded turns the escaping exception into an exit code and a single line on stderr. Runs
        // is 99 in memory by then, but must stay 1 in prefs.json.
        rc = app.Guarded([&] {
            if (int open = app.Open(options)) return open;
            Preferences::Store().SetInt("Runs", 99);
            // A JSON string asked for as an int makes nlohmann::json throw its type_error, the
            // word looked for in the message below.
            return static_cast<int>(nlohmann::json("text").get<int>());  // what a careless reader does
        });
    }
    // Output and file are read after the App is gone, so a message or a save from its destructor
    // would be noticed too.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, kExitInternalError);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("while reading the content in " + content.string()), std::string::npos) << err;
    EXPECT_NE(err.find("type_error"), std::string::npos) << err;
    EXPECT_EQ(Read(data / "prefs.json"), saved) << "half-read data in memory is not saved";
}

TEST_F(AppTest, BinaryRunsAScriptAgainstTheContentFolder) {
    Process p = RunSniper(Args() + " --script '" SNIPER_TEST_FIXTURES "/scripts/boot-check.txt'");
    EXPECT_EQ(p.exitCode, 0) << p.output;
}

TEST_F(AppTest, StatsAreReportedHeadlessToo) {
    // Args already holds --headless; giving it twice must not be an error.
    Process p = RunSniper(Args() + " --headless --frames 30 --stats");
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_NE(p.output.find("frame times over 30 frames: mean "), std::string::npos) << p.output;
}

TEST_F(AppTest, BinaryReportsAScriptParseErrorBeforeBooting) {
    Process p = RunSniper(Args() + " --script '" SNIPER_TEST_FIXTURES "/scripts/parse-error.txt'");
    // A script that does not parse ends with 2, as a bad flag value does; broken content ends with
    // 3.
    EXPECT_EQ(p.exitCode, 2) << p.output;
    EXPECT_NE(p.output.find("parse-error.txt:3: unknown command \"jump\": jump 2"), std::string::npos)
        << p.output;
}

TEST_F(AppTest, BinaryChecksContent) {
    Process ok = RunSniper("--check-content '" + content.string() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;

    Write(content / "scenes/Broken.json",
          R"({"objects": [{"name": "Crate", "components": [{"type": "NoSuchComponent"}]}]})");
    Process broken = RunSniper("--check-content '" + content.string() + "'");
    EXPECT_EQ(broken.exitCode, 3) << broken.output;
    EXPECT_NE(broken.output.find("Broken.json"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("NoSuchComponent"), std::string::npos) << broken.output;
    // The lines name the folder by its name; the last says where it is.
    const std::string where = " in " + fs::absolute(content).lexically_normal().string();
    EXPECT_NE(broken.output.find("1 content error" + where), std::string::npos) << broken.output;

    // Boot.json is still valid and the broken scene is not the boot scene, yet the start fails:
    // the check reaches beyond the scene about to be loaded.
    Process refused = RunSniper(Args() + " --frames 1");
    EXPECT_EQ(refused.exitCode, 3) << "the game refuses to start on broken content";
    EXPECT_NE(refused.output.find("NoSuchComponent"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("the content" + where), std::string::npos) << refused.output;
}

TEST_F(AppTest, BrokenSettingsAreAContentError) {
    struct Case {
        const char* settings;
        const char* mentions;
    };
    // In turn: cut-off JSON, an array in place of an object, no boot scene, a path in place of a
    // scene name, and a scene that does not exist. Each case overwrites the settings of the one
    // before.
    for (Case c :
         {Case{"{\"bootScene\": ", "settings.json"}, Case{"[1, 2]", "settings.json"},
          Case{"{\"packageId\": \"x\"}", "bootScene"}, Case{"{\"bootScene\": \"../../etc\"}", "plain"},
          Case{"{\"bootScene\": \"Nowhere\"}", "Nowhere"}}) {
        Write(content / "settings.json", c.settings);
        Process p = RunSniper(Args() + " --frames 1");
        EXPECT_EQ(p.exitCode, 3) << c.settings << "\n" << p.output;
        EXPECT_NE(p.output.find(c.mentions), std::string::npos) << c.settings << "\n" << p.output;
    }
}

TEST_F(AppTest, MissingContentFolderIsABadValue) {
    Process p = RunSniper("--headless --frames 1 --content '" + (root / "nowhere").string() + "'");
    EXPECT_EQ(p.exitCode, 2) << p.output;
    EXPECT_NE(p.output.find("--content"), std::string::npos) << p.output;
}

TEST_F(AppTest, BinaryBadFlagExitsTwo) {
    Process p = RunSniper("--headless --frames -3");
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_NE(p.output.find("--frames -3"), std::string::npos) << p.output;
}

}  // namespace

TEST_F(AppTest, SecondCopyOnTheSameDataFolderIsRefusedAndSavesNothing) {
    ASSERT_EQ(RunCountingGame(3), 0);
    App first;
    ASSERT_EQ(first.Open(options), 0);
    // Runs goes from 1 to 7 and is flushed, so the file holds a known value to compare after the
    // second copy has been turned away.
    Preferences::Store().SetInt("Runs", 7);
    first.Flush();
    const std::string saved = Read(data / "prefs.json");

    Process second = RunSniper(Args() + " --frames 5");
    EXPECT_EQ(second.exitCode, kExitDataFolderBusy) << second.output;
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is running on the data folder " + data.string()),
              std::string::npos)
        << second.output;
    EXPECT_EQ(Read(data / "prefs.json"), saved);

    // Refused within one process as well: the hold belongs to the App, not to the process as a
    // whole.
    App inProcess;
    EXPECT_EQ(inProcess.Open(options), kExitDataFolderBusy);
}

TEST_F(AppTest, DataFolderIsFreeAgainWhenTheGameEnds) {
    ASSERT_EQ(RunCountingGame(3), 0);
    // The child runs the scene in Boot.json, which has no counter, so Runs goes 1, 1, 2.
    EXPECT_EQ(RunSniper(Args() + " --frames 5").exitCode, 0);
    EXPECT_EQ(RunCountingGame(3), 0);
    EXPECT_NE(Read(data / "prefs.json").find("\"Runs\": 2"), std::string::npos) << Read(data / "prefs.json");
}

// A clean start records the folder; every later start whose folder differs in any byte
// checks it again and refuses it when broken.
TEST_F(AppTest, RecordedCleanContentIsCheckedAgainOnceItChanges) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const Case cases[] = {
        {"a broken scene added",
         [](const fs::path& c) {
             Write(c / "scenes/Broken.json",
                   R"({"objects": [{"name": "Crate", "components": [{"type": "NoSuchComponent"}]}]})");
         }},
        {"a letter changed in place",
         [](const fs::path& c) {
             std::string text = Read(c / "scenes/Boot.json");
             // Both words have the same length, so the file's size does not change and a
             // comparison of sizes would miss it.
             text.replace(text.find("\"Text\""), 6, "\"Txet\"");
             Write(c / "scenes/Boot.json", text);
         }},
    };
    const fs::path record = data / ValidationRecord::kFileName;
    for (const Case& c : cases) {
        // Each case starts from valid content; a Broken.json left by the first would make the
        // second fail for the wrong reason. The data folder is kept.
        fs::remove_all(content);
        Write(content / "settings.json", R"({"bootScene": "Boot"})");
        Write(content / "scenes/Boot.json",
              R"({"objects": [{"name": "Title", "components": [{"type": "Text"}]}]})");
        {
            // Closed before the content changes: were it still open, the next Open would return
            // kExitDataFolderBusy instead of the content error.
            App app;
            ASSERT_EQ(app.Open(options), 0) << c.name;
        }
        ASSERT_TRUE(fs::exists(record)) << c.name;
        c.change(content);
        testing::internal::CaptureStderr();
        int rc = 0;
        {
            App app;
            rc = app.Open(options);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, kExitContentError) << c.name;
        EXPECT_NE(err.find("has errors"), std::string::npos) << c.name << "\n" << err;
    }
}

TEST_F(AppTest, ContentWithALinkIsCheckedAtEveryStart) {
    // The link makes the scenes reachable by a second path. The content is still valid and Open
    // succeeds, but no record is written, so a later start has none to go by.
    fs::create_directory_symlink(content / "scenes", content / "more");
    {
        App app;
        ASSERT_EQ(app.Open(options), 0);
    }
    EXPECT_FALSE(fs::exists(data / ValidationRecord::kFileName)) << "a link's target may change unseen";
}
