/*
 * Checks that services belong to the engine that made them and leave nothing behind for the next
 * one. Small services and a component write their steps and destruction to one shared journal,
 * which the first two tests compare entry by entry to prove lifetime and step order. The last test
 * is a table: each case disturbs one engine, then a second engine is asked whether it starts
 * clean. Calls without an engine argument act on the current engine, so the scopes in which
 * engines are created and destroyed matter throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/MobileAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

namespace {

// Lives outside the engines because destructors write to it, and those entries are read after the
// engine has gone.
std::vector<std::string> journal;

// A service that writes what happens to it, under a name it is given after it is made.
struct Journaled : EngineService {
    std::string name = "?";
    int value = 0;
    // The name is read at destruction, so a service renamed any time before then is recorded under
    // its last name.
    ~Journaled() override { journal.push_back(name + " destroyed"); }
};
struct Mover final : Journaled {
    Stage StepStage() const override { return Stage::Move; }
    void SystemsStep() override { journal.push_back("move"); }
};
struct Syncer final : Journaled {
    Stage StepStage() const override { return Stage::Sync; }
    void SystemsStep() override { journal.push_back("sync"); }
};

// Uses its engine's service to its last moment.
class ServiceUser : public Component {
public:
    // Looks the service up again instead of keeping a reference, so it needs the engine to be
    // current and its Mover alive while components are destroyed. A Mover made anew at this point
    // would report 0.
    ~ServiceUser() override {
        journal.push_back("user destroyed, service value " +
                          std::to_string(Engine::Get().Service<Mover>().value));
    }
    void OnStart() override { journal.push_back("start"); }
    void OnUpdate() override { journal.push_back("update"); }
};

class EngineServiceTest : public ::testing::Test {
protected:
    // The tests compare the whole journal, so entries left from an earlier test would fail them.
    void SetUp() override { journal.clear(); }
};

TEST_F(EngineServiceTest, EachEngineHasItsOwnMadeOnFirstUseAndDestroyedAfterItsScenes) {
    {
        Engine outer;
        Mover& mine = outer.Service<Mover>();
        mine.name = "outer mover";
        mine.value = 7;
        EXPECT_EQ(&outer.Service<Mover>(), &mine) << "one per engine";
        {
            Engine inner;
            // Both movers are alive here, so different addresses prove two separate objects.
            EXPECT_NE(&Engine::Get().Service<Mover>(), &mine);
            EXPECT_EQ(Engine::Get().Service<Mover>().value, 0) << "a new engine starts afresh";
            Engine::Get().Service<Mover>().name = "inner mover";
        }
        EXPECT_EQ(&Engine::Get().Service<Mover>(), &mine) << "the outer engine kept its own";
        // The object goes to the current engine, so it has to be created after the inner engine's
        // scope has closed.
        GameObject::Create("User")->AddComponent<ServiceUser>();
        // Made after the Mover, so it is the first of the two to be destroyed.
        outer.Service<Syncer>().name = "syncer";
    }
    // Compared only once the outer engine's block has closed, as its teardown writes the last
    // three entries. The 7 shows that the Mover outlived the component that used it.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner mover destroyed", "user destroyed, service value 7",
                                                 "syncer destroyed", "outer mover destroyed"}))
        << "scenes first, then services newest first";
}

TEST_F(EngineServiceTest, SystemsStepRunsAfterStartsBeforeUpdatesMoversBeforeSyncers) {
    Engine engine;
    engine.Service<Syncer>();  // made first, still steps after the mover
    engine.Service<Mover>();
    engine.Service<Journaled>();  // no step
    GameObject::Create("User")->AddComponent<ServiceUser>();
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    // Two steps give one "start" but two rounds of move, sync and update. The engine is still
    // alive here, so no "destroyed" entries have been written yet.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start", "move", "sync", "update", "move", "sync", "update"}));
}

// Banners fill and fail in turn ("LF"), so a load shows where the pattern stands.
void ScriptBannerPattern() {
    nlohmann::json settings = nlohmann::json::object();
    // Indexing a JSON object with a missing key creates it, so the nested levels need no setup.
    settings["ads"]["mobileNetwork"]["banner"]["pattern"] = "LF";
    Settings::Install(settings);
}

// The first draw of a random source at its fixed seed.
int FirstDrawAtTheFixedSeed() {
    // A separate engine gives an untouched random source; the draw is taken before this engine is
    // destroyed on return.
    Engine engine;
    return Random::Range(0, 1000000);
}

// Whatever one engine left held, shown, counted, saved, drawn or installed, the next one
// starts without it.
TEST_F(EngineServiceTest, ANewEngineStartsEveryServiceAfresh) {
    // Static because the cases hold plain function pointers, whose lambdas cannot capture; it also
    // outlives each engine it is installed in.
    static SilentAudio silent;
    // Drawn over the same range as the "random draws" case, since the two numbers are compared for
    // equality.
    static const int firstDraw = FirstDrawAtTheFixedSeed();
    struct Leftover {
        const char* what;
        void (*leave)();
        // May change state itself (a random draw, a banner load), so it is called just once per
        // engine.
        bool (*fresh)();
    } cases[] = {
        {"held button", [] { Input::SetButton("Fire", true); }, [] { return !Input::GetButton("Fire"); }},
        {"axis value", [] { Input::SetAxis("Zoom", 0.5f); }, [] { return Input::GetAxis("Zoom") == 0; }},
        {"held pointer",
         [] {
             Input::PressPointer({10, 10}, nullptr);
         },
         [] { return !Input::pointerHeld(); }},
        {"banner",
         [] {
             AdOverlay::PutBanner({AdOverlay::NewBannerId(), "unit", AdSize::Banner(), AdPosition::Top});
         },
         [] { return AdOverlay::Banners().empty(); }},
        {"full-screen ad",
         [] {
             static const AdTimer::Token owner = AdTimer::MakeToken();
             AdOverlay::Present(AdOverlay::Kind::Interstitial, "unit", 5, owner, nullptr);
         },
         [] { return AdOverlay::Current() == nullptr; }},
        {"ad buttons pressed by a window", [] { AdOverlay::SetHeadless(false); },
         [] { return AdOverlay::Headless(); }},
        {"video session", [] { VideoAdNetwork::Initialize("1234567", true); },
         [] { return !VideoAdNetwork::IsInitialized(); }},
        {"pattern position",
         [] {
             // Uses up the "L", so the next load in this engine gets "F" and is not filled. A new
             // engine begins at "L" again and its first load is filled.
             ScriptBannerPattern();
             MobileAdNetwork::NextLoad(AdFormat::Banner);
         },
         [] {
             // Installed again because the second engine does not keep the first one's settings,
             // and without the pattern the load would not show the position.
             ScriptBannerPattern();
             return MobileAdNetwork::NextLoad(AdFormat::Banner).filled;
         }},
        {"settings",
         [] {
             Settings::Install({{"packageId", "com.example.game"}});
         },
         [] { return Settings::Root().empty(); }},
        {"saved preference", [] { Preferences::Store().SetInt("TotalCash", 500); },
         [] { return Preferences::Store().GetInt("TotalCash") == 0; }},
        {"random draws", [] { Random::Seed(99); }, [] { return Random::Range(0, 1000000) == firstDraw; }},
        {"desktop services", [] { Services::SetMode(Services::Mode::Desktop); },
         [] { return Services::GetMode() == Services::Mode::Headless; }},
        {"audio back end", [] { AudioSystem::Install(&silent); },
         [] { return AudioSystem::Backend() == nullptr; }},
        {"audio listener", [] { GameObject::Create("Camera")->AddComponent<AudioListener>(); },
         [] { return AudioListener::Current() == nullptr; }},
    };
    for (const Leftover& c : cases) {
        {
            Engine first;
            c.leave();
            // Guards against an empty case: if the check could not see the leftover here, its
            // success in the second engine would prove nothing.
            EXPECT_FALSE(c.fresh()) << c.what << " was not left behind";
        }
        // Created after the first engine is gone, so the two never overlap.
        Engine second;
        EXPECT_TRUE(c.fresh()) << c.what;
    }
}

}  // namespace
