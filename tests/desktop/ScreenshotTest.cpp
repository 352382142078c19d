#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "WindowPicture.h"

namespace {
namespace fs = std::filesystem;

// Screenshots of two fixture content folders (tests/fixtures/desktop/<name>):
//  "scene": a red box straight ahead of the camera, a yellow score label at the top
//    left, a blue panel at the bottom right, a half-transparent white panel at the bottom
//    left, a full-screen green sheet on a canvas whose drawing is off, and two cyan
//    detail boxes drawn only above a size on screen: a small near one, a big far one;
//  "widgets": a full-screen scope picture (clear circle, black surround) over the same
//    box, under a translucent pause panel with an enabled and a disabled button;
//  "nosave": a welcome gift that saves coins at once, shot with a data folder that
//    cannot be created (a file stands in its path) and with a good one.
//  "bulletview": the mission's camera stack at the last shot: the player's view of a
//    near wall with a translucent trail, the weapon camera, and on top the bullet camera
//    elsewhere, looking past a green rifle on the weapon layer at a red target.
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-screenshot-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        Shoot("scene", scene_);
        Shoot("widgets", widgets_);
        std::ofstream(dir_ / "blocker") << "not a folder";
        Shoot("nosave", unsaved_, dir_ / "blocker" / "data");
        Shoot("nosave", saved_, dir_ / "saved");
        Shoot("bulletview", bulletView_);
    }
    static void Shoot(const std::string& folder, Picture& out, const fs::path& data = dir_ / "data") {
        const fs::path file = dir_ / (folder + "-" + data.filename().string() + ".png");
        out.Shoot(*server_,
                  {"--content", std::string(SNIPER_TEST_FIXTURES) + "/desktop/" + folder, "--data-dir",
                   data.string()},
                  file, "0.25");
    }
    static void TearDownTestSuite() {
        for (Picture* p : {&scene_, &widgets_, &unsaved_, &saved_, &bulletView_}) p->Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
        for (const Picture* p : {&scene_, &widgets_, &unsaved_, &saved_, &bulletView_})
            ASSERT_TRUE(p->Taken(1280, 720));
    }

    static bool Yellow(Pixel p) { return p.r > 180 && p.g > 180 && p.b < 90; }
    static bool Green(Pixel p) { return p.g > 150 && p.r < 90 && p.b < 90; }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture scene_, widgets_, unsaved_, saved_, bulletView_;
};

TEST_F(ScreenshotTest, BoxAheadOfTheCameraIsRedInTheCentre) {
    const Pixel c = scene_.At(640, 360);
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    // And the world around it is the camera's background, not red.
    const Pixel side = scene_.At(320, 360);
    EXPECT_NEAR(side.r, 51, 4);
    EXPECT_NEAR(side.g, 51, 4);
}

// Distance detail goes by size on screen: the small box near the camera is drawn, the
// bigger one far away, smaller on screen than its threshold, is left out.
TEST_F(ScreenshotTest, DetailPartsAreLeftOutOnlyWhenSmallOnScreen) {
    const auto cyan = [](Pixel p) { return p.r < 60 && p.g > 150 && p.b > 150; };
    EXPECT_GT(scene_.Count(890, 185, 940, 235, cyan), 400) << "the near detail box is missing";
    EXPECT_EQ(scene_.Count(420, 200, 530, 310, cyan), 0) << "the far detail box was drawn";
    EXPECT_EQ(scene_.Count(0, 0, 1280, 720, cyan), scene_.Count(850, 150, 980, 270, cyan));
}

TEST_F(ScreenshotTest, LabelTextChangesThePixelsWhereItIsDrawn) {
    // The label's rectangle: 40 px in from the top-left, 400 x 80 (reference 1280 x 720).
    const int inLabel = scene_.Count(40, 40, 440, 120, Yellow);
    EXPECT_GT(inLabel, 300) << "the score label drew no text";
    // Text is glyphs, not a filled box: most of the rectangle stays background.
    EXPECT_LT(inLabel, 400 * 80 / 2);
    // The same strip on the right holds no label and no yellow.
    EXPECT_EQ(scene_.Count(840, 40, 1240, 120, Yellow), 0);
}

TEST_F(ScreenshotTest, HiddenCanvasDrawsNothingWhileVisibleOnesDo) {
    EXPECT_EQ(scene_.Count(0, 0, 1280, 720, Green), 0) << "the disabled canvas's green sheet was drawn";
    // The visible canvas draws: its blue panel and its half-transparent veil over the background.
    const Pixel blue = scene_.At(1180, 655);
    EXPECT_LT(blue.r, 40);
    EXPECT_GT(blue.b, 200);
    const Pixel veil = scene_.At(100, 655);
    EXPECT_NEAR(veil.r, (51 + 255) / 2, 8);
    EXPECT_NEAR(veil.g, (51 + 255) / 2, 8);
}

TEST_F(ScreenshotTest, ScopePictureCoversTheScreenAndShowsTheWorldThroughItsClearCircle) {
    for (const auto& [x, y] : {std::pair{5, 5}, {1275, 715}, {5, 715}, {1275, 5}}) {
        const Pixel corner = widgets_.At(x, y);
        EXPECT_LT(corner.r + corner.g + corner.b, 15) << "scope surround at " << x << "," << y;
    }
    // Inside the circle, below the pause panel: the camera's background.
    const Pixel clear = widgets_.At(700, 620);
    EXPECT_NEAR(clear.r, 51, 4);
    EXPECT_NEAR(clear.b, 51, 4);
}

TEST_F(ScreenshotTest, TranslucentPanelDimsWhatIsBehindItAndDisabledButtonsLookDisabled) {
    // The box shows through the 60 % black panel, darkened.
    const Pixel dimmed = widgets_.At(590, 300);
    EXPECT_GT(dimmed.r, 30);
    EXPECT_LT(dimmed.r, 120);
    EXPECT_LT(dimmed.g, 20);
    // Same green image, but the locked button is drawn in its half-transparent disabled tint.
    const Pixel resume = widgets_.At(430, 330);
    const Pixel locked = widgets_.At(850, 330);
    EXPECT_GT(resume.g, 130);
    EXPECT_LT(locked.g, resume.g - 40);
}

TEST_F(ScreenshotTest, NoticeShowsWhileSavingFailsAndOnlyThen) {
    // The notice's red strip at the bottom centre (ImGui rows from the top).
    const auto red = [](Pixel p) { return p.r > 90 && p.g < 40 && p.b < 40; };
    EXPECT_GT(unsaved_.Count(430, 680, 850, 708, red), 5000) << unsaved_.run.output;
    EXPECT_EQ(saved_.Count(0, 0, 1280, 720, red), 0) << "no notice while saves succeed";
    EXPECT_EQ(scene_.Count(430, 680, 850, 708, red), 0);
}

// The translucent trail leaves depth writes off; the next camera's clear must still clear
// depth, or the wall the player's view saw hides the bullet camera's whole world.
TEST_F(ScreenshotTest, TheTopCameraShowsItsOwnWorldAfterATranslucentPassAndNoHeldWeapon) {
    const Pixel target = bulletView_.At(640, 360);
    EXPECT_GT(target.r, 120) << "the bullet camera's target is missing";
    EXPECT_LT(target.g, 40);
    const Pixel sky = bulletView_.At(100, 100);
    EXPECT_NEAR(sky.r, 158, 4) << "the bullet camera's background";
    EXPECT_NEAR(sky.g, 184, 4);
    EXPECT_NEAR(sky.b, 207, 4);
    EXPECT_EQ(bulletView_.Count(0, 0, 1280, 720, Green), 0) << "the rifle shows in the bullet's view";
}

}  // namespace
