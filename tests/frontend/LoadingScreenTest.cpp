/*
 * Builds loading screens by hand in an empty scene and steps frames to check their progress bar,
 * delay, pictures and scene switch. MakeScreen attaches either screen type to a new object with
 * its own bar and picture, and the last one made is kept in bar and picture. The switch leads to a
 * second empty scene, so nothing else runs that could disturb the frame counts.
 */
#include <memory>

#include "FrontEndFixture.h"
#include "frontend/Loading.h"
#include "frontend/SplashController.h"

namespace {

std::shared_ptr<Picture> Pic(const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    return p;
}

class LoadingScreenTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // These flags are static and outlive a test; without the reset, the first picture would
        // depend on which tests ran before.
        Loading::val = false;
        SplashController::val = false;
        engine.RegisterScene("Start", [](Scene&) {});
        engine.RegisterScene("GamePlay", [](Scene&) {});
        engine.LoadScene("Start");
        Frame();
    }

    // A screen as the author sets it up: a bar, a picture and two pictures to alternate.
    template <class T>
    T* MakeScreen(bool isSplash, float loadTime = 0, size_t pictures = 2) {
        GameObject* go = GameObject::Create("Loading");
        bar = GameObject::Create("Bar", &go->transform())->AddComponent<ProgressBar>();
        picture = GameObject::Create("Picture", &go->transform())->AddComponent<Image>();
        // The fields are filled before the component is attached, because the picture is already
        // chosen by then: the tests read it without running a frame.
        auto screen = std::make_unique<T>();
        screen->isSplash = isSplash;
        screen->loadTime = loadTime;
        screen->nextSceneName = "GamePlay";
        screen->slider = bar;
        screen->imgLoading = picture;
        screen->sprite = {first, second};
        // A count of 1 drops the second picture; more than 2 would add null ones.
        screen->sprite.resize(pictures);
        return static_cast<T*>(go->AddComponent(std::move(screen)));
    }

    std::shared_ptr<Picture> first = Pic("first"), second = Pic("second");
    ProgressBar* bar = nullptr;
    Image* picture = nullptr;
};

TEST_F(LoadingScreenTest, BarFollowsProgressAndActivationComesAtTheThirdFrame) {
    MakeScreen<Loading>(false);
    // The bar is read after the switch that ends the loading screen: keep it alive.
    GameObject::DontDestroyOnLoad(bar->gameObject());
    Frame();  // load starts; progress 0
    EXPECT_FLOAT_EQ(bar->value(), 0);
    Frame();  // progress 0.45
    // The bar shows progress as a share of 0.9, the point where loading waits for activation: 0.45
    // / 0.9 = 0.5, and 0.9 / 0.9 = 1.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(engine.ActiveSceneName(), "Start");
    Frame();  // progress 0.9: activation allowed, switch at the end of this frame
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(LoadingScreenTest, LoadWaitsItsDelayOnGameTime) {
    MakeScreen<Loading>(false, 1);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 90; ++i) Frame();  // 1.5 s real = 0.75 s game
    EXPECT_EQ(engine.ActiveSceneName(), "Start");
    // The total is 130 frames, about 2.17 s real or 1.08 s game. The delay ends at frame 120,
    // which leaves ten frames for the load itself.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(LoadingScreenTest, InGameScreensAlternateTheirPicturesPerComponentType) {
    MakeScreen<Loading>(false);
    EXPECT_EQ(picture->picture, second);
    MakeScreen<Loading>(false);
    EXPECT_EQ(picture->picture, first);
    MakeScreen<SplashController>(false);  // its own alternation starts afresh
    EXPECT_EQ(picture->picture, second);
    // The third Loading screen gets the second picture again, so the splash screen in between did
    // not move its turn.
    MakeScreen<Loading>(false);
    EXPECT_EQ(picture->picture, second);
}

TEST_F(LoadingScreenTest, SplashTypeScreensKeepTheirPictureAndDoNotAdvanceTheAlternation) {
    MakeScreen<SplashController>(true);
    EXPECT_EQ(picture->picture, nullptr);
    // The flag is unchanged, so the next in-game screen still starts with the second picture.
    EXPECT_FALSE(SplashController::val);
    MakeScreen<Loading>(true);
    EXPECT_EQ(picture->picture, nullptr);
    EXPECT_FALSE(Loading::val);
}

TEST_F(LoadingScreenTest, TooFewPicturesIsReportedAndTheScreenStillLoads) {
    MakeScreen<Loading>(false, 0, 1);
    EXPECT_TRUE(log.Contains("needs two pictures"));
    // A load without delay switches at the third frame; the fourth is a margin.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(LoadingScreenTest, WithoutASoundManagerTheScreenWorksSilently) {
    MakeScreen<SplashController>(true);
    // Confirms that the setup really has no music object before the screen is run without one.
    EXPECT_EQ(engine.Find(SoundManager::kMusicObjectName), nullptr);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

}  // namespace
