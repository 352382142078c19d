#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "WindowPicture.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kHorizonRow = kHeight / 2;  // the views look level
constexpr const char* kLandscape = "FarmLandscape";

int Brightness(Pixel p) { return p.r + p.g + p.b; }

json Named(const json& objects, const std::string& name) {
    for (const json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no object " << name;
    return json::object();
}

// The Camera component of a mission scene object, found by its path of names.
json MissionCamera(const std::string& path) {
    const json scene = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    json node = {{"children", scene["objects"]}};
    size_t from = 0;
    while (from <= path.size()) {
        const size_t to = std::min(path.find('/', from), path.size());
        node = Named(node["children"], path.substr(from, to - from));
        from = to + 1;
    }
    for (json c : node["components"])
        if (c["type"] == "Camera") {
            c["enabled"] = true;
            return c;
        }
    ADD_FAILURE() << path << " has no camera";
    return json::object();
}

// One of the mission's cameras, with its own clear, sky and fog settings, 12 m up in the
// shipped farm's landscape, looking level out of the side of the play area (where the
// terrain starts 85 m away) under the mission's sun, which is behind to the left.
json Scene(const std::string& cameraPath) {
    const json mission = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    json view = {{"name", "View"},
                 {"tag", "MainCamera"},
                 {"position", {0, 12, 0}},
                 {"rotation", {0, 90, 0}},
                 {"components", {MissionCamera(cameraPath)}}};
    json scenery = {{"name", "Scenery"}, {"components", {{{"type", "Scenery"}, {"landscape", kLandscape}}}}};
    return {{"objects", {Named(mission["objects"], "Sun"), view, scenery}}};
}

// Screenshots of the player's view and of the bullet camera over the same place.
class WorldLookScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-world-look-" + std::to_string(getpid()));
        Shoot("player", "Player/Lean/Camera Rig/Main Camera", player_);
        Shoot("bullet", "Bullet Camera", bullet_);
        Shoot("weak", "Player/Lean/Camera Rig/Main Camera", weak_,
              {"--render-scale", "50", "--draw-distance", "250"});
    }
    static void Shoot(const std::string& name, const std::string& cameraPath, Picture& frame,
                      std::vector<std::string> extra = {}) {
        const fs::path content = dir_ / name;
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "assets");
        fs::copy_file(kShippedContent / "assets" / (std::string(kLandscape) + ".json"),
                      content / "assets" / (std::string(kLandscape) + ".json"));
        fs::create_directories(content / "pictures" / "surfaces");
        fs::copy(kShippedContent / "pictures" / "surfaces", content / "pictures" / "surfaces",
                 fs::copy_options::recursive);
        std::ofstream(content / "settings.json")
            << json{{"bootScene", "World"}, {"packageId", "com.example.world"}};
        std::ofstream(content / "scenes" / "World.json") << Scene(cameraPath);
        const fs::path file = dir_ / (name + ".png");
        std::vector<std::string> args = {"--content", content.string(), "--data-dir",
                                         (dir_ / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        frame.Shoot(*server_, args, file, "0.2");
    }
    static void TearDownTestSuite() {
        for (Picture* p : {&player_, &bullet_, &weak_}) p->Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
    }

    // The sky, where it shows between the clouds (the darkest of a row), is darker and bluer
    // at the top of the view than low over the horizon; hills stand above the horizon over
    // most of its width, and terrain lies below it.
    static void ExpectWorld(const Picture& frame) {
        ASSERT_EQ(frame.run.exitCode, 0) << frame.run.output;
        ASSERT_NE(frame.pixels, nullptr) << "no screenshot was written\n" << frame.run.output;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        auto clearest = [&](int y) {
            Pixel best = frame.At(0, y);
            for (int x = 0; x < kWidth; x += 8)
                if (Brightness(frame.At(x, y)) < Brightness(best)) best = frame.At(x, y);
            return best;
        };
        const Pixel top = clearest(6), low = clearest(200);
        EXPECT_LT(Brightness(top), Brightness(low) - 15) << "the sky is not darker towards the top";
        EXPECT_GT(top.b - top.r, low.b - low.r + 10) << "the sky is not bluer towards the top";
        // Sky near the horizon is blue-grey; hills and terrain are green or earth.
        auto land = [](Pixel p) { return p.g > p.b + 4; };
        int hillColumns = 0, groundColumns = 0, columns = 0;
        for (int x = 20; x < kWidth; x += 40, ++columns) {
            bool hill = false;
            for (int y = kHorizonRow - 60; y < kHorizonRow - 3; ++y) hill = hill || land(frame.At(x, y));
            hillColumns += hill ? 1 : 0;
            groundColumns += land(frame.At(x, kHorizonRow + 70)) ? 1 : 0;
        }
        EXPECT_GT(hillColumns, columns * 2 / 3) << "no hills over the horizon";
        EXPECT_GT(groundColumns, columns * 2 / 3) << "no terrain below the horizon";
    }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture player_, bullet_, weak_;
};

TEST_F(WorldLookScreenshotTest, ThePlayersViewShowsTheSkyGradientHillsAndTerrain) { ExpectWorld(player_); }

TEST_F(WorldLookScreenshotTest, TheBulletCameraShowsTheSameWorldNotAClearColour) { ExpectWorld(bullet_); }

// The weak machine's settings: the world drawn at half the window's size and seen to 250 m
// still fills the whole window, and the hills far beyond the draw distance still stand on
// the horizon.
TEST_F(WorldLookScreenshotTest, HalfTheRenderScaleAndANearDrawDistanceKeepTheWholeWorld) {
    ExpectWorld(weak_);
}

}  // namespace
