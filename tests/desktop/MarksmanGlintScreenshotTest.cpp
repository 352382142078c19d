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
constexpr float kRange = 100;  // metres from the player's eye to the marksmen
constexpr float kEyeHeight = 12;
constexpr float kScopeFov = 20;  // the rifles' zoomed view, degrees high
// Where the two marksmen stand on the screen (the view looks at the point between them).
constexpr int kLeftX = 616, kRightX = 664, kFigureY = kHeight / 2;

json Named(const json& objects, const std::string& name) {
    for (const json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no object " << name;
    return json::object();
}

// The shipped marksman's figure alone (no brain, gun or body), at `x` metres across,
// facing the player, his glint shown or hidden.
json Marksman(const std::string& name, float x, bool glint) {
    json figure = ReadJson(kShippedContent / "templates" / "Marksman2.json")["root"];
    figure["name"] = name;
    figure["components"] = json::array();
    figure["position"] = {x, 0, kRange};
    figure["rotation"] = {0, 180, 0};
    json& model = figure["children"][0];
    EXPECT_EQ(model["name"], "Model");
    bool found = false;
    for (json& part : model["children"])
        if (part["name"] == "Glint") {
            part["active"] = glint;
            found = true;
        }
    EXPECT_TRUE(found) << "the marksman has no glint";
    json kept = json::array();
    for (const json& child : figure["children"])
        if (child["name"] != "Head") kept.push_back(child);
    figure["children"] = kept;
    return figure;
}

json Box(const std::string& name, json position, json scale, json color) {
    return {{"name", name},
            {"position", position},
            {"scale", scale},
            {"components", {{{"type", "MeshRenderer"}, {"shape", "Box"}, {"material", {{"color", color}}}}}}};
}

// Through the scope from a 12 m post: two marksmen 100 m out on the farm's ground before
// a dark barn wall, under the mission's sun, in the mission camera's sky and fog; the left
// one is readying a shot (glint shown), the right one is not.
json Scene() {
    const json mission = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    json node = {{"children", mission["objects"]}};
    for (const char* name : {"Player", "Lean", "Camera Rig", "Main Camera"})
        node = Named(node["children"], name);
    json camera;
    for (const json& c : node["components"])
        if (c["type"] == "Camera") camera = c;
    camera["enabled"] = true;
    camera["fieldOfView"] = kScopeFov;
    const float pitch = 57.2958f * std::atan((kEyeHeight - 1.38f) / kRange);
    json view = {{"name", "View"},
                 {"tag", "MainCamera"},
                 {"position", {0, kEyeHeight, 0}},
                 {"rotation", {pitch, 0, 0}},
                 {"components", {camera}}};
    json scenery = {{"name", "Scenery"},
                    {"components", {{{"type", "Scenery"}, {"landscape", "FarmLandscape"}}}}};
    return {{"objects",
             {Named(mission["objects"], "Sun"), view, scenery,
              Box("Ground", {0, -0.5, 60}, {80, 1, 160}, {0.36, 0.42, 0.26}),
              Box("Barn", {0, 3, kRange + 6}, {16, 6, 2}, {0.35, 0.16, 0.13}),
              Marksman("Readying", -1.2f, true), Marksman("Waiting", 1.2f, false)}}};
}

// The glint before a marksman's shot, seen as the player sees it through the scope.
class MarksmanGlintScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-glint-" + std::to_string(getpid()));
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "assets");
        fs::copy_file(kShippedContent / "assets" / "FarmLandscape.json",
                      content / "assets" / "FarmLandscape.json");
        // The marksmen's bodies and the place's pictures (sky, surfaces).
        for (const char* folder : {"models", "pictures"})
            fs::copy(kShippedContent / folder, content / folder, fs::copy_options::recursive);
        std::ofstream(content / "settings.json")
            << json{{"bootScene", "Glint"}, {"packageId", "com.example.glint"}};
        std::ofstream(content / "scenes" / "Glint.json") << Scene();
        frame_.Shoot(*server_, {"--content", content.string(), "--data-dir", (dir_ / "data").string()},
                     dir_ / "glint.png", "0.2");
    }
    static void TearDownTestSuite() {
        frame_.Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
    }

    // Near-white pixels around the figure standing at screen column `x`.
    static int Bright(int x) {
        return frame_.Count(x - 18, kFigureY - 30, x + 18, kFigureY + 30,
                            [](Pixel p) { return p.r > 215 && p.g > 210 && p.b > 170; });
    }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture frame_;
};

// The glint stands out at 100 m through the scope: a clutch of near-white pixels at the
// readying marksman, none at the one who is not about to fire.
TEST_F(MarksmanGlintScreenshotTest, AMarksmanReadyingAShotGlintsAt100MetresThroughTheScope) {
    ASSERT_TRUE(frame_.Taken(kWidth, kHeight));
    EXPECT_GE(Bright(kLeftX), 6) << "no glint to be seen";
    EXPECT_EQ(Bright(kRightX), 0) << "a glint where no shot is readied";
}

}  // namespace
