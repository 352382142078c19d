#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "WindowPicture.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280, kHeight = 720;

// Looking straight down on a lit field from 30 m with a tall pillar in the middle, the sun
// high in the west (its light travelling east and down): the pillar's shadow falls east.
std::string Scene() {
    return json{
        {"objects",
         {{{"name", "Sun"},
           {"rotation", {60, 90, 0}},
           {"components", {{{"type", "Light"}, {"intensity", 1.0}, {"ambientColor", {0.3, 0.3, 0.3}}}}}},
          {{"name", "View"},
           {"tag", "MainCamera"},
           {"position", {0, 30, 0}},
           {"rotation", {90, 0, 0}},
           {"components",
            {{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 200}, {"clearFlags", "Skybox"}}}}},
          {{"name", "Field"},
           {"position", {0, -0.5, 0}},
           {"scale", {80, 1, 80}},
           {"components", {{{"type", "MeshRenderer"}, {"material", {{"color", {0.6, 0.6, 0.6}}}}}}}},
          {{"name", "Pillar"},
           {"position", {0, 5, 0}},
           {"scale", {2, 10, 2}},
           {"components", {{{"type", "MeshRenderer"}, {"material", {{"color", {0.8, 0.3, 0.2}}}}}}}}}}}
        .dump();
}

class SunShadowScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-sun-shadow-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "content" / "scenes");
        std::ofstream(dir_ / "content" / "settings.json")
            << json{{"bootScene", "Field"}, {"packageId", "a.b"}};
        std::ofstream(dir_ / "content" / "scenes" / "Field.json") << Scene();
        for (const char* quality : {"high", "off"})
            pictures_[quality == std::string("high") ? 0 : 1].Shoot(
                *server_,
                {"--content", (dir_ / "content").string(), "--data-dir", (dir_ / "data").string(),
                 "--shadows", quality},
                dir_ / (std::string(quality) + ".png"), "0.1");
    }
    static void TearDownTestSuite() {
        for (Picture& p : pictures_) p.Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
        for (const Picture& p : pictures_) ASSERT_TRUE(p.Taken(kWidth, kHeight));
    }
    static int Brightness(Pixel p) { return p.r + p.g + p.b; }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture pictures_[2];  // shadows high, off
};

// With shadows on, the field east of the pillar (the right of the picture, the view's top
// being north) lies in its shadow and the field west of it in the sun; with them off, both
// sides are lit alike.
TEST_F(SunShadowScreenshotTest, ThePillarShadesTheFieldOnTheSideAwayFromTheSun) {
    const Picture& on = pictures_[0];
    const Picture& off = pictures_[1];
    const int shade = Brightness(on.At(kWidth / 2 + 80, kHeight / 2));
    const int sun = Brightness(on.At(kWidth / 2 - 80, kHeight / 2));
    EXPECT_LT(shade, sun - 60) << "no shadow east of the pillar";
    EXPECT_NEAR(Brightness(off.At(kWidth / 2 + 80, kHeight / 2)),
                Brightness(off.At(kWidth / 2 - 80, kHeight / 2)), 6)
        << "a shadow with shadows off";
    EXPECT_NEAR(sun, Brightness(off.At(kWidth / 2 - 80, kHeight / 2)), 6) << "the sunlit field is not as lit";
}

}  // namespace
