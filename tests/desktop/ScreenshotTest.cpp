#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "XvfbServer.h"

namespace {
namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

// A screenshot of the fixture scene (tests/fixtures/desktop/content/scenes/Shot.json):
// a red box straight ahead of the camera, a yellow score label at the top left, a blue
// panel at the bottom right, a half-transparent white panel at the bottom left, and a
// full-screen green sheet on a canvas whose drawing is off.
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-screenshot-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        const fs::path shot = dir_ / "shot.png";
        run_ = server_->Execute(
            SNIPER_BINARY,
            {"--content", std::string(SNIPER_TEST_FIXTURES) + "/desktop/content", "--data-dir",
             (dir_ / "data").string(), "--screenshot", shot.string(), "--at", "0.25"},
            120);
        int channels = 0;
        pixels_ = stbi_load(shot.string().c_str(), &width_, &height_, &channels, 3);
    }
    static void TearDownTestSuite() {
        if (pixels_) stbi_image_free(pixels_);
        pixels_ = nullptr;
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
        ASSERT_EQ(run_.exitCode, 0) << run_.output;
        ASSERT_NE(pixels_, nullptr) << "no screenshot was written\n" << run_.output;
        ASSERT_EQ(width_, 1280);
        ASSERT_EQ(height_, 720);
    }

    // (x, y) from the top-left corner, as the picture is stored.
    static Pixel At(int x, int y) {
        const unsigned char* p =
            pixels_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    static int Count(int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    static bool Yellow(Pixel p) { return p.r > 180 && p.g > 180 && p.b < 90; }
    static bool Green(Pixel p) { return p.g > 150 && p.r < 90 && p.b < 90; }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline XvfbServer::Run run_;
    static inline fs::path dir_;
    static inline unsigned char* pixels_ = nullptr;
    static inline int width_ = 0, height_ = 0;
};

TEST_F(ScreenshotTest, BoxAheadOfTheCameraIsRedInTheCentre) {
    const Pixel c = At(640, 360);
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    // And the world around it is the camera's background, not red.
    const Pixel side = At(320, 360);
    EXPECT_NEAR(side.r, 51, 4);
    EXPECT_NEAR(side.g, 51, 4);
}

TEST_F(ScreenshotTest, LabelTextChangesThePixelsWhereItIsDrawn) {
    // The label's rectangle: 40 px in from the top-left, 400 x 80 (reference 1280 x 720).
    const int inLabel = Count(40, 40, 440, 120, Yellow);
    EXPECT_GT(inLabel, 300) << "the score label drew no text";
    // Text is glyphs, not a filled box: most of the rectangle stays background.
    EXPECT_LT(inLabel, 400 * 80 / 2);
    // The same strip on the right holds no label and no yellow.
    EXPECT_EQ(Count(840, 40, 1240, 120, Yellow), 0);
}

TEST_F(ScreenshotTest, HiddenCanvasDrawsNothingWhileVisibleOnesDo) {
    EXPECT_EQ(Count(0, 0, width_, height_, Green), 0) << "the disabled canvas's green sheet was drawn";
    // The visible canvas draws: its blue panel and its half-transparent veil over the background.
    const Pixel blue = At(1180, 655);
    EXPECT_LT(blue.r, 40);
    EXPECT_GT(blue.b, 200);
    const Pixel veil = At(100, 655);
    EXPECT_NEAR(veil.r, (51 + 255) / 2, 8);
    EXPECT_NEAR(veil.g, (51 + 255) / 2, 8);
}

}  // namespace
