/*
 * Banner placement, presses and SDL input events are put through AdOverlayView, and the outcome is
 * read from its rectangles, from AdOverlay::Current and from the endings an ad's callback reports.
 * AdOverlay is told which banners and full-screen ads to show, and the view gives them places on
 * the screen and answers true for input an ad takes. A banner is put first and then placed before
 * Press is asked about it. The input tests build on the same fixture, adding a virtual controller
 * and counting what Handle takes and lets through.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/desktop/AdOverlayView.h"
#include "platform/ads/AdOverlay.h"
#include "platform/engine/Engine.h"

namespace {
const Vec2 kScreen{1280, 720};

class AdOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override { AdOverlay::SetHeadless(false); }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    Engine engine;
    AdTimer::Token owner = AdTimer::MakeToken();
    // Filled by the callbacks given to Present, which capture the fixture; cleared before each
    // case so that one ad's ending is not counted for the next.
    std::vector<AdOverlay::Ending> endings;
};

TEST_F(AdOverlayViewTest, BannersSitAtTheirAnchorsScaledToTheScreen) {
    struct Case {
        AdPosition position;
        AdSize size;
        Vec2 screen;
        Rect expected;
    };
    // y counts up from the bottom: a 50 high banner at the top of 720 starts at 670, and is
    // centred at (1280 - 320) / 2 = 480. At 800 x 600 the scale is 800 / 1280 = 0.625, so it is
    // 200 x 31.25 and starts at 600 - 31.25 = 568.75.
    const Case cases[] = {
        {AdPosition::Top, AdSize::Banner(), kScreen, {480, 670, 320, 50}},
        {AdPosition::TopLeft, AdSize::Banner(), kScreen, {0, 670, 320, 50}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), kScreen, {0, 0, 300, 250}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), {2560, 1440}, {0, 0, 600, 500}},
        // 4:3: scaled by the width; the banner still sits at the very top.
        {AdPosition::Top, AdSize::Banner(), {800, 600}, {300, 568.75f, 200, 31.25f}},
    };
    for (const Case& c : cases) {
        const Rect r = AdOverlayView::BannerRect(Vec2(c.size.width, c.size.height),
                                                 static_cast<int>(c.position), c.screen);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST_F(AdOverlayViewTest, PressesReachTheGameUnlessAnAdCoversThem) {
    EXPECT_FALSE(AdOverlayView::Press({640, 360}, kScreen));
    AdOverlay::PutBanner({AdOverlay::NewBannerId(), "unit", AdSize::Banner(), AdPosition::Top});
    // Puts the banner at x 480 to 800 and y 670 to 720, so the press at (640, 700) falls on it and
    // the one at (640, 360) does not.
    AdOverlayView::PlaceBanners(kScreen, {});
    EXPECT_TRUE(AdOverlayView::Press({640, 700}, kScreen)) << "a press on the banner is the banner's";
    EXPECT_FALSE(AdOverlayView::Press({640, 360}, kScreen));
}

TEST_F(AdOverlayViewTest, FullScreenAdsTakeEveryPressAndEndOnlyByTheirButton) {
    struct Case {
        AdOverlay::Kind kind;
        AdOverlay::Ending ending;
    };
    for (const Case c : {Case{AdOverlay::Kind::Interstitial, AdOverlay::Ending::ClosedEarly},
                         Case{AdOverlay::Kind::RewardedVideo, AdOverlay::Ending::Skipped}}) {
        endings.clear();
        AdOverlay::Present(c.kind, "unit", 30, owner, [this](AdOverlay::Ending e) { endings.push_back(e); });
        EXPECT_TRUE(AdOverlayView::Press({640, 360}, kScreen));
        EXPECT_NE(AdOverlay::Current(), nullptr) << "a press off the button leaves the ad up";
        const bool video = c.kind == AdOverlay::Kind::RewardedVideo;
        EXPECT_TRUE(AdOverlayView::Press(Centre(AdOverlayView::ButtonRect(video, kScreen)), kScreen));
        EXPECT_EQ(AdOverlay::Current(), nullptr);
        // Comparing the whole list also fails if the callback runs twice for one ad.
        EXPECT_EQ(endings, std::vector<AdOverlay::Ending>{c.ending});
    }
}

// In the second case the button spans x 160 to 390, so the banner goes to the top centre: (800 -
// 187.5) / 2 = 306.25 and 600 - 156.25 = 443.75. In the third, only corners 320 x 190 stay free,
// too low for 250; at three quarters the banner is 225 x 187.5 and fits, at y = 720 - 187.5 =
// 532.5.
TEST_F(AdOverlayViewTest, BannersMoveOrShrinkClearOfWhatThePlayerMustSee) {
    struct Case {
        const char* what;
        Vec2 screen;
        std::vector<Rect> mustSee;
        Rect expected;  // empty: not drawn
    };
    // The rectangle (300 x 250 at the bottom-left corner; at 800 x 600 the canvas scales by the
    // width, so 187.5 x 156.25).
    const Case cases[] = {
        {"its corner is clear", kScreen, {{400, 200, 480, 300}}, {0, 0, 300, 250}},
        {"a button in its corner: the next clear place",
         {800, 600},
         {{160, 80, 230, 70}},
         {306.25f, 443.75f, 187.5f, 156.25f}},
        {"no room at full size: smaller",
         kScreen,
         {{0, 190, 1280, 340}, {320, 0, 640, 190}, {320, 530, 640, 190}},
         {0, 532.5f, 225, 187.5f}},
        {"no room at all", kScreen, {{0, 0, 1280, 720}}, {}},
    };
    AdOverlay::PutBanner(
        {AdOverlay::NewBannerId(), "unit", AdSize::MediumRectangle(), AdPosition::BottomLeft});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdOverlayView::PlaceBanners(c.screen, c.mustSee);
        // A banner that finds no room keeps its entry, as an empty rectangle, so the size is 1 in
        // every case.
        ASSERT_EQ(AdOverlayView::PlacedBanners().size(), 1u);
        const Rect& r = AdOverlayView::PlacedBanners()[0];
        EXPECT_NEAR(r.x, c.expected.x, 0.5f);
        EXPECT_NEAR(r.y, c.expected.y, 0.5f);
        EXPECT_NEAR(r.width, c.expected.width, 0.5f);
        EXPECT_NEAR(r.height, c.expected.height, 0.5f);
    }
    // Depends on the last case having left the banner without a place: (10, 10) is inside the
    // corner it takes in the first case.
    EXPECT_FALSE(AdOverlayView::Press({10, 10}, kScreen)) << "a banner not drawn takes no press";
}

// Escape and a controller's B or Back end a full-screen ad; nothing the player does while
// it is up reaches the game. The controller is SDL's virtual one, its presses real events.
class AdInputTest : public AdOverlayViewTest {
public:
    void SetUp() override {
        AdOverlayViewTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With as many axes and buttons as SDL's controller enums have, the tests can pass an enum
        // value straight in as the virtual index.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad_ = SDL_GameControllerOpen(index);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        joystick_ = SDL_GameControllerGetJoystick(pad_);
        // Clears what attaching and opening the pad queued, so the first count holds only the
        // test's own input.
        Drain();
    }
    void TearDown() override {
        // The pad may still be null, since TearDown runs even when an assertion in SetUp has
        // failed. It is closed before SDL_Quit, and takes joystick_ with it.
        if (pad_) SDL_GameControllerClose(pad_);
        SDL_Quit();
        AdOverlayViewTest::TearDown();
    }
    // Every pending event through the ad's input; how many it took and let through.
    std::pair<int, int> Drain() {
        SDL_GameControllerUpdate();
        std::pair<int, int> counts{0, 0};
        for (SDL_Event e; SDL_PollEvent(&e);) {
            // Device and other events are dropped uncounted, so both numbers speak of player input
            // alone.
            if (e.type != SDL_CONTROLLERBUTTONDOWN && e.type != SDL_CONTROLLERBUTTONUP &&
                e.type != SDL_CONTROLLERAXISMOTION && e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
                continue;
            (AdOverlayView::Handle(e, kScreen, 1) ? counts.first : counts.second)++;
        }
        return counts;
    }
    void PadButton(SDL_GameControllerButton button, bool down) {
        // This only records the new state; SDL turns it into an event at its next joystick update,
        // which the pump below brings about.
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        SDL_PumpEvents();
    }
    static void Key(SDL_Keycode key, bool down) {
        // No keyboard is needed: the event goes straight into the queue, with every field but the
        // type and the key code left at zero.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void Show(AdOverlay::Kind kind) {
        AdOverlay::Present(kind, "unit", 30, owner, [this](AdOverlay::Ending e) { endings.push_back(e); });
    }

    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(AdInputTest, EscapeBAndBackCloseItAndNothingElseGetsThrough) {
    struct Case {
        const char* what;
        AdOverlay::Kind kind;
        // Gets the fixture as an argument so that lambdas without captures can reach the pad; the
        // bool is true for down and false for up.
        std::function<void(AdInputTest&, bool)> press;
        AdOverlay::Ending ending;
    };
    const Case cases[] = {
        {"Escape", AdOverlay::Kind::Interstitial, [](AdInputTest&, bool d) { Key(SDLK_ESCAPE, d); },
         AdOverlay::Ending::ClosedEarly},
        {"B", AdOverlay::Kind::Interstitial,
         [](AdInputTest& t, bool d) { t.PadButton(SDL_CONTROLLER_BUTTON_B, d); },
         AdOverlay::Ending::ClosedEarly},
        {"Back", AdOverlay::Kind::Interstitial,
         [](AdInputTest& t, bool d) { t.PadButton(SDL_CONTROLLER_BUTTON_BACK, d); },
         AdOverlay::Ending::ClosedEarly},
        {"B on a video: skipped, unpaid", AdOverlay::Kind::RewardedVideo,
         [](AdInputTest& t, bool d) { t.PadButton(SDL_CONTROLLER_BUTTON_B, d); }, AdOverlay::Ending::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endings.clear();
        Show(c.kind);
        // What a player would do in the game: move, fire, walk, pause with the d-pad's buttons.
        Key(SDLK_w, true);
        PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        PadButton(SDL_CONTROLLER_BUTTON_X, true);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32000);
        SDL_PumpEvents();
        const auto [taken, through] = Drain();
        // At least one event each for W, the d-pad, X and the trigger.
        EXPECT_GE(taken, 4);
        EXPECT_EQ(through, 0) << "nothing reaches the game under the ad";
        EXPECT_NE(AdOverlay::Current(), nullptr);
        c.press(*this, true);
        // The press that ends the ad must be taken as well, or the game would act on it. The ad
        // closes only as Drain hands the event over, so Current is checked afterwards.
        EXPECT_EQ(Drain().second, 0);
        EXPECT_EQ(AdOverlay::Current(), nullptr);
        EXPECT_EQ(endings, std::vector<AdOverlay::Ending>{c.ending});
        // With the ad gone, the game has its input again.
        c.press(*this, false);
        // SDL reports a button only when its state changes, so one left down here would send no
        // press in the next case.
        PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        PadButton(SDL_CONTROLLER_BUTTON_X, false);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        Key(SDLK_w, false);
        // These releases belong to presses the ad took, yet with no ad up they must all pass
        // through.
        EXPECT_EQ(Drain().first, 0);
    }
}

}  // namespace
