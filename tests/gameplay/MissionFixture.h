/*
 * Builds a playable mission in memory and gives tests the means to work it and watch it. A test
 * normally calls Play, which makes the campaign, then the controller that depends on it, then runs
 * one frame. After that it moves time with Frame or Advance, presses buttons with Click, and finds
 * windows and texts by object name. Scene loads and log lines are gathered in two members, so a
 * test can check effects that leave no object behind.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/CampaignFixture.h"
#include "core/CoinManager.h"
#include "core/GlobalValue.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "platform/content/ContentFolder.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"

// A mission as the campaign delivers it, with the game's own window templates: the kept
// managers (navigator, coin counter) over a campaign of one region and one group, the
// scene "GamePlay" made active, and in it the mission controller wired to copies of the
// panel templates. The group's content holds a wave director whose levels have no waves,
// so a started mission reaches its victory panel 2.5 s later.
class MissionTest : public CampaignTest {
protected:
    // Matches the engine's fixed step, so one Frame() advances time by exactly one such step.
    static constexpr float kFrame = Time::kFixedStep;

    void SetUp() override {
        CampaignTest::SetUp();
        // Installs link prefixes of the test's own, so expected links do not depend on the shipped
        // settings.
        Settings::Install(nlohmann::json::parse(R"({"packageId": "com.example.sniper", "links": {
            "rateLinkPrefix": "https://store.example.com/rate?id=",
            "shareLinkPrefix": "https://store.example.com/app?id="}})"));
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
        std::string error;
        ASSERT_TRUE(folder.Open(std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content", error))
            << error;
        engine.SetContent(&folder);
        // These scenes stay empty: their builder just notes the name. The captured pointer refers
        // to a string literal and stays valid after the loop.
        for (const char* scene : {"GamePlay", "Menu", "MainMenu", "Loading"})
            engine.RegisterScene(scene, [this, scene](Scene&) { loads.push_back(scene); });
        engine.LoadScene("GamePlay");
        // The frame comes before the clear, so the entry for the load above is dropped whether the
        // scene is built in the call or during the step.
        Frame();
        loads.clear();
    }

    // The campaign with `missions` missions in its one group, `missionId` active.
    void MakeCampaign(int missions, int missionId, bool introFlight = false) {
        // The two values are captured by copy, so the builder does not depend on this call's
        // locals.
        engine.RegisterTemplate("TestMissions", [missions, introFlight](GameObject& root) {
            auto* director = root.AddComponent<LevelManager>();
            GameObject::Create("NPC Manager", &root.transform())->AddComponent<NpcRegistry>();
            for (int k = 0; k < missions; ++k) {
                // The reference holds until the next emplace_back, which may move the records, so
                // it is used within its own pass alone.
                LevelsHandler& record = director->levels.emplace_back();
                record.startPos = GameObject::Create("Start " + std::to_string(k), &root.transform());
                record.showStartCamLerp = introFlight;
                record.lerpTargetPos =
                    GameObject::Create("Fly-over end " + std::to_string(k), &root.transform());
                // Together with the intro camera set at (0, 50, -40) in MakeController, this gives
                // a flight 70 units forward and 30 down.
                record.lerpTargetPos->transform().SetPosition({0, 20, 30});
            }
        });
        auto tree = MakeTree({{missions}});
        // The template has to be set before the tree is moved into the navigator below, after
        // which `tree` must not be used.
        tree->maps[0].missionGroups[0].missionsTemplate = engine.Template("TestMissions");
        GameObject* go = GameObject::Create("MainScripts");
        go->SetActive(false);
        go->AddComponent<ScreenManager>();
        navigator = go->AddComponent<EventHandlerMaps>();
        navigator->dontDestroy = true;
        navigator->mapsData.name = "CampaignMaps";
        navigator->mapsData.data = std::move(tree);
        coins = go->AddComponent<CoinManager>();
        go->SetActive(true);
        // Comes last because Mission() reads through the navigator's data, which is filled just
        // above.
        navigator->SetActiveMission(&Mission(missionId));
    }

    // Returns a reference into the navigator's own data, so a change made through it is seen by
    // the game. MakeCampaign must have run, and `id` must be a valid index.
    Missions& Mission(int id) { return navigator->mapsData->maps[0].missionGroups[0].missions[id]; }

    // The controller with its panels, created as the scene would create it.
    void MakeController() {
        GameObject* go = GameObject::Create("GameManager");
        // Inactive while the fields are filled, so the controller wakes with all its panels in
        // place.
        go->SetActive(false);
        game = go->AddComponent<GameManager>();
        GameObject* body = GameObject::Create("Player");
        body->SetActive(false);
        playerCharacter = body->AddComponent<PlayerCharacter>();
        game->player = body;
        game->winControls = GameObject::Create("Controls");
        game->winMain = Spawn("WinObjective");
        game->winInstructions = Spawn("WinInstructions");
        game->missionTxt = Path(game->winInstructions.Get(), "Panel/txtObjective")->GetComponent<Text>();
        game->winVictory = Spawn("WinVictory");
        game->winDefeat = Spawn("WinDefeat");
        game->pnWait = Spawn("PnWait");
        game->winRateUs = Spawn("WinRateUs");
        // Stars go in by rising number, so Star1 lands at index 0 and Star5 at index 4.
        for (int i = 1; i <= 5; ++i)
            game->stars.push_back(
                Path(game->winRateUs.Get(), "Panel/Stars/Star" + std::to_string(i) + "/On"));
        game->hand = Path(game->winRateUs.Get(), "Panel/Hand");
        game->btnSubmit = Path(game->winRateUs.Get(), "Panel/btnSubmit");
        // These three fields get the template itself; unlike the panels above, no copy is spawned
        // here.
        game->winPause = engine.Template("WinPause");
        game->winLevelComplete = engine.Template("WinLevelComplete");
        game->winLevelFail = engine.Template("WinLevelFail");
        game->lerpCam = GameObject::Create("Intro camera");
        game->lerpCam->transform().SetPosition({0, 50, -40});
        go->SetActive(true);
    }

    void Play(int missions, int missionId, bool introFlight = false) {
        MakeCampaign(missions, missionId, introFlight);
        MakeController();
        Frame();
    }

    GameObject* Spawn(const std::string& name) { return GameObject::Spawn(*engine.Template(name)); }

    // Returns null for a null root or an unknown path, so lookups can be chained without a check
    // in between.
    static GameObject* Path(GameObject* root, const std::string& path) {
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    // Clicks the button at `path` under the live window named by the path's first part.
    bool Click(const std::string& path) {
        // For "WinPause/Panel/btnX" the window is "WinPause" and the rest is looked up below it.
        // The path needs a slash. The result is false if the window, the object or its button is
        // missing, or if the button refuses the click.
        const size_t slash = path.find('/');
        GameObject* root = Live(path.substr(0, slash));
        GameObject* target = root ? Path(root, path.substr(slash + 1)) : nullptr;
        Button* button = target ? target->GetComponent<Button>() : nullptr;
        return button && button->Click();
    }

    // The one live, not-doomed root named `name`, or null.
    GameObject* Live(const std::string& name) {
        GameObject* found = nullptr;
        engine.ForEachObject(
            [&](GameObject& go) {
                // Objects with a parent are passed over, so a child that shares a window's name is
                // not taken for it. Returning false below ends the search at the first match.
                if (go.name == name && !go.IsDestroying() && !go.transform().parent()) found = &go;
                return found == nullptr;
            },
            true);
        return found;
    }

    int Count(const std::string& name) {
        int n = 0;
        engine.ForEachObject(
            [&](GameObject& go) {
                // Adds 1 for each match, children included, and keeps going through all objects,
                // so a window opened twice shows up as 2.
                n += go.name == name && !go.IsDestroying();
                return true;
            },
            true);
        return n;
    }

    bool Shown(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
    std::string Label(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* text = Path(Live(path.substr(0, slash)), path.substr(slash + 1));
        // A missing label yields a text that names the path, so a failed comparison tells what was
        // not found.
        return text && text->GetComponent<Text>() ? text->GetComponent<Text>()->text
                                                  : "<no label " + path + ">";
    }

    void Frame() { engine.Step(kFrame); }
    void Advance(float seconds) {
        // Rounds to the nearest whole number of frames, so a float quotient just below a whole
        // number does not lose one.
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) Frame();
    }

    std::vector<std::string> OpenedLinks() const {
        std::vector<std::string> out;
        // The prefix is 11 characters long, so substr(11) leaves the bare link, in the order the
        // links were opened.
        for (const std::string& line : log.lines)
            if (line.rfind("Open link: ", 0) == 0) out.push_back(line.substr(11));
        return out;
    }
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    int Lines(const std::string& text) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), text));
    }

    ContentFolder folder;
    LogCapture log;
    std::vector<std::string> loads;  // scenes built since the fixture's own load
    // The navigator and coin counter are null until MakeCampaign runs, the two pointers after them
    // until MakeController does.
    EventHandlerMaps* navigator = nullptr;
    CoinManager* coins = nullptr;
    GameManager* game = nullptr;
    PlayerCharacter* playerCharacter = nullptr;
};
