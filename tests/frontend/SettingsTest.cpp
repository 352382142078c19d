/*
 * Toggles music and sound through two kinds of settings window and checks that the display, the
 * saved switch and the playing volume change together. SetUp installs a silent audio back end,
 * then creates the sound objects and starts a track, so there are real volumes to read. The tests
 * save the switches first, build a window and run a frame before they read its first display. The
 * last tests cover closing the windows and the links opened by them and by the more menu.
 */
#include "FrontEndFixture.h"
#include "audio/SoundManager.h"
#include "core/GlobalValue.h"
#include "frontend/MoreMenuManager.h"
#include "frontend/SettingsController.h"
#include "frontend/SettingsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/services/Settings.h"

namespace {

// The music and sound switches of both settings windows, seen through what each shows:
// "ON"/"OFF" labels or tick marks.
class SettingsTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // Installed before any audio source exists or music starts, as the objects made below play
        // through it.
        AudioSystem::Install(&audio);
        Settings::Install(nlohmann::json::parse(R"({"packageId": "com.example.game", "links": {
            "developerPage": "https://dev.example/page", "privacyPolicy": "https://dev.example/privacy",
            "rateLinkPrefix": "https://store.example/app?id="}})"));
        GameObject* scripts = GameObject::Create("MainScripts");
        // Its volume is what the tests read for the sound switch; the music switch is read from
        // sound->bgmAudio. It sits on the same object as the SoundManager and is added before it.
        effects = scripts->AddComponent<AudioSource>();
        sound = scripts->AddComponent<SoundManager>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "music";
        sound->backgroundMusic = {clip};
        sound->StartMusic(clip, true);
    }
    void TearDown() override {
        AudioSystem::Install(nullptr);
    }  // the back end goes before the fixture's engine

    // Both labels are assigned before the window is attached. Run a Frame before reading them for
    // the first time.
    SettingsManager* MakeLabelWindow() {
        GameObject* go = GameObject::Create("WinSettings");
        auto w = std::make_unique<SettingsManager>();
        w->musicText = GameObject::Create("Music", &go->transform())->AddComponent<Text>();
        w->soundText = GameObject::Create("Sound", &go->transform())->AddComponent<Text>();
        return static_cast<SettingsManager*>(go->AddComponent(std::move(w)));
    }

    // The ticks are plain objects: a switch is shown as on when its tick is active and as off when
    // it is not.
    SettingsController* MakeTickWindow() {
        GameObject* go = GameObject::Create("WinSettings");
        auto w = std::make_unique<SettingsController>();
        for (auto* ref : {&w->btnBack, &w->btnSound, &w->btnMusic})
            *ref = GameObject::Create("Button", &go->transform())->AddComponent<Button>();
        w->tickMusic = GameObject::Create("TickMusic", &go->transform());
        w->tickSound = GameObject::Create("TickSound", &go->transform());
        return static_cast<SettingsController*>(go->AddComponent(std::move(w)));
    }

    // A member of this class is destroyed before the base fixture, so TearDown must clear the
    // installed pointer while this still exists.
    SilentAudio audio;
    AudioSource* effects = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SettingsTest, LabelWindowTogglesTwiceBackToItsFirstStateApplyingEachVolumeAtOnce) {
    // The switches start with different values, so a window that mixed up the two would show the
    // wrong labels.
    GlobalValue::SetMusicHandler(1);
    GlobalValue::SetSoundHandler(0);
    SettingsManager* w = MakeLabelWindow();
    Frame();
    EXPECT_EQ(w->musicText->text, "ON");
    EXPECT_EQ(w->soundText->text, "OFF");

    // No Frame follows the toggles: label, saved value and volume must all have changed when the
    // call returns. Music goes from 1 to 0 and its volume to 0, sound from 0 to 1 and its volume
    // to 1.
    w->MusicHandler();
    w->SoundHandler();
    EXPECT_EQ(w->musicText->text, "OFF");
    EXPECT_EQ(w->soundText->text, "ON");
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
    EXPECT_EQ(GlobalValue::SoundHandler(), 1);
    EXPECT_FLOAT_EQ(sound->bgmAudio->volume, 0);
    EXPECT_FLOAT_EQ(effects->volume, 1);

    w->MusicHandler();
    w->SoundHandler();
    EXPECT_EQ(w->musicText->text, "ON");
    EXPECT_EQ(w->soundText->text, "OFF");
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);
    EXPECT_EQ(GlobalValue::SoundHandler(), 0);
    EXPECT_FLOAT_EQ(sound->bgmAudio->volume, 1);
    EXPECT_FLOAT_EQ(effects->volume, 0);
}

TEST_F(SettingsTest, AnyNonZeroSavedSwitchCountsAsOnAndTogglesToZero) {
    // A 7 shows as ON and toggles to 0, so the switch is tested for non-zero, not compared with 1,
    // and not flipped by arithmetic that would leave 6 or -6.
    GlobalValue::SetMusicHandler(7);
    SettingsManager* w = MakeLabelWindow();
    Frame();
    EXPECT_EQ(w->musicText->text, "ON");
    w->MusicHandler();
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
}

TEST_F(SettingsTest, TickWindowButtonsToggleTwiceBackToTheirFirstState) {
    // The opposite start to the label window's test, so between them each switch is toggled from
    // on and from off.
    GlobalValue::SetMusicHandler(0);
    GlobalValue::SetSoundHandler(1);
    SettingsController* w = MakeTickWindow();
    Frame();
    EXPECT_FALSE(w->tickMusic->activeSelf());
    EXPECT_TRUE(w->tickSound->activeSelf());

    // Goes through the buttons rather than the handlers, so the window's click wiring is tested
    // too. As above, no Frame is needed before the checks.
    w->btnMusic->Click();
    w->btnSound->Click();
    EXPECT_TRUE(w->tickMusic->activeSelf());
    EXPECT_FALSE(w->tickSound->activeSelf());
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);
    EXPECT_EQ(GlobalValue::SoundHandler(), 0);
    EXPECT_FLOAT_EQ(sound->bgmAudio->volume, 1);
    EXPECT_FLOAT_EQ(effects->volume, 0);

    w->btnMusic->Click();
    w->btnSound->Click();
    EXPECT_FALSE(w->tickMusic->activeSelf());
    EXPECT_TRUE(w->tickSound->activeSelf());
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
    EXPECT_EQ(GlobalValue::SoundHandler(), 1);
}

TEST_F(SettingsTest, TickWindowBackClosesIt) {
    SettingsController* w = MakeTickWindow();
    w->btnBack->Click();
    // The window has this frame to go away after the click.
    Frame();
    EXPECT_EQ(Count("WinSettings"), 0);
}

TEST_F(SettingsTest, HidingTheLabelWindowDestroysIt) {
    SettingsManager* w = MakeLabelWindow();
    Frame();
    // Hiding alone must end the window: nothing calls a close handler here. The frame before lets
    // the window start first, and the one after lets the removal take effect, so w must not be
    // used afterwards.
    w->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Count("WinSettings"), 0);
}

TEST_F(SettingsTest, LinkButtonsOpenTheirPagesAndForumIsTheCommunityPage) {
    SettingsManager* w = MakeLabelWindow();
    // Handlers are looked up by this text, so the spelling must match what the window answers to,
    // "AdoutUs" included. Four calls give four links, three of them the developer page.
    for (const char* h : {"AdoutUs", "PrivacyAndTerms", "Community", "Forum"})
        EXPECT_TRUE(w->CallHandler(h, ""));
    EXPECT_EQ(OpenedLinks(),
              (std::vector<std::string>{"https://dev.example/page", "https://dev.example/privacy",
                                        "https://dev.example/page", "https://dev.example/page"}));
}

TEST_F(SettingsTest, MoreMenuRatesTheGamesOwnPageAndItsShareDoesNothing) {
    auto* more = GameObject::Create("WinMoreMenu")->AddComponent<MoreMenuManager>();
    // Four handlers answer but only three links are opened: Share returns true, yet adds neither a
    // link nor a log line.
    for (const char* h : {"RateUs", "Share", "MoreGames", "PrivacyPolicy"})
        EXPECT_TRUE(more->CallHandler(h, ""));
    EXPECT_EQ(OpenedLinks(),
              (std::vector<std::string>{"https://store.example/app?id=com.example.game",
                                        "https://dev.example/page", "https://dev.example/privacy"}));
    EXPECT_FALSE(log.Contains("Share:"));
}

}  // namespace
