#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "WindowPicture.h"
#include "platform/anim/SkinnedModel.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kEye = 1.6f;  // the player's view height (its camera below); it looks along +z from x = 0
constexpr float kTanHalfFov = 0.57735f;  // a 60 degree view
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFigure[3] = {1.3f, 0, 5};  // where the rifleman stands, its back to the player

// The shipped rifleman as drawn, with only its colliders and hit points: no AI to move it.
json Figure() {
    json root = ReadJson(kShippedContent / "templates" / "Rifleman1.json")["root"];
    json kept = json::array();
    for (const json& c : root["components"])
        if (c["type"] == "CapsuleCollider" || c["type"] == "CharacterDamage") kept.push_back(c);
    root["components"] = kept;
    root["position"] = {kFigure[0], kFigure[1], kFigure[2]};
    return root;
}

// The player with a rifle (4 of 5 rounds after its one shot, 20 spare) at 30 of 100 hit
// points, a dark target straight ahead, the rifleman to the right, and the mission's own
// combat read-outs taken from the mission scene.
json Scene() {
    json player = json::parse(R"({"name": "Player", "tag": "Player", "layer": 11,
      "components": [{"type": "PlayerInput"},
        {"type": "PlayerCharacter", "hitPoints": 30, "maximumHitPoints": 100,
         "viewCamera": {"object": "Player/Main Camera"}, "weaponObj": {"object": "Player/Main Camera/Weapons"}}],
      "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
        "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200,
                        "clearFlags": "Color", "backgroundColor": [0.2, 0.2, 0.2]}],
        "children": [{"name": "Weapons",
          "components": [{"type": "PlayerWeapons", "weaponOrder": [{"object": "Player/Main Camera/Weapons/Rifle"}],
                          "player": {"object": "Player", "component": "PlayerCharacter"}}],
          "children": [{"name": "Rifle", "components": [{"type": "WeaponBehavior", "haveWeapon": true,
            "damage": 10, "fireRate": 0, "readyTimeAmt": 0, "magazineSize": 5, "bulletsLeft": 5, "ammo": 20,
            "canZoom": false}]}]}]}]})");
    json target = {
        {"name", "Target"},
        {"position", {0, kEye, 9}},
        {"scale", {1.5, 1.5, 0.2}},
        {"components",
         {{{"type", "MeshRenderer"}, {"shape", "Box"}, {"material", {{"color", {0.1, 0.15, 0.45}}}}},
          {{"type", "BoxCollider"}},
          {{"type", "CharacterDamage"}, {"hitPoints", 1000}}}}};
    json hud;
    const json mission = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    for (const json& o : mission["objects"])
        if (o["name"] == "CombatHud") hud = o;
    json sun = {{"name", "Sun"},
                {"rotation", {50, 30, 0}},
                {"components", {{{"type", "Light"}, {"intensity", 0.9}, {"ambientColor", {0.4, 0.4, 0.4}}}}}};
    return {{"objects", {sun, player, target, Figure(), hud}}};
}

// One window screenshot of that scene just after the player's shot into the target.
class CombatLookScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-combat-look-" + std::to_string(getpid()));
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "pictures");
        fs::copy(kShippedContent / "pictures" / "mission", content / "pictures" / "mission",
                 fs::copy_options::recursive);
        for (const char* folder : {"models/characters", "pictures/characters"}) {
            fs::create_directories(content / folder);
            fs::copy(kShippedContent / folder, content / folder, fs::copy_options::recursive);
        }
        std::ofstream(content / "settings.json")
            << json{{"bootScene", "Look"}, {"packageId", "com.example.look"}};
        std::ofstream(content / "scenes" / "Look.json") << Scene();
        std::ofstream(dir_ / "shot.txt") << "wait 0.3\npress Fire\n";
        const fs::path file = dir_ / "look.png";
        picture_.Shoot(*server_,
                       {"--content", content.string(), "--data-dir", (dir_ / "data").string(), "--script",
                        (dir_ / "shot.txt").string()},
                       file, "0.35");
    }
    static void TearDownTestSuite() {
        picture_.Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
        ASSERT_TRUE(picture_.Taken(kWidth, kHeight));
    }

    static Pixel At(int x, int y) { return picture_.At(x, y); }
    // The pixel a point of the world (metres) is drawn at.
    static Pixel Seen(float x, float y, float z) {
        const float half = z * kTanHalfFov;
        const float px = kWidth / 2.0f * (1 + x / (half * kWidth / kHeight));
        const float py = kHeight / 2.0f * (1 - (y - kEye) / half);
        return At(static_cast<int>(px), static_cast<int>(py));
    }
    // A point of the rifleman template, figure-local.
    static Pixel OnFigure(const json& local) {
        return Seen(kFigure[0] + local[0].get<float>(), kFigure[1] + local[1].get<float>(),
                    kFigure[2] + local[2].get<float>());
    }
    static bool Background(Pixel p) {
        return std::abs(p.r - 51) < 6 && std::abs(p.g - 51) < 6 && std::abs(p.b - 51) < 6;
    }
    // Khaki cloth and skin under the sun: clearly warmer than the grey background.
    static bool Warm(Pixel p) { return p.r > p.b + 20; }
    static bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool Red(Pixel p) { return p.r > p.g + 25 && p.r > p.b + 25; }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture picture_;
};

json Child(const json& node, const std::string& name) {
    for (const json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return json::object();
}

// The head shots land on is the head the player sees; the body capsule and both legs are
// drawn where they stand, with the gap between the legs.
TEST_F(CombatLookScreenshotTest, TheFiguresHeadBodyAndLegsAreDrawnWhereItsCollidersAre) {
    const json root = Figure();
    const json head = Child(root, "Head");
    const float radius = head["components"][0]["radius"].get<float>();
    const json centre = head["position"];
    auto above = [&](float r) { return json{centre[0], centre[1].get<float>() + r, centre[2]}; };
    EXPECT_FALSE(Background(OnFigure(centre))) << "the head collider's centre shows no head";
    EXPECT_FALSE(Background(OnFigure(above(0.7f * radius)))) << "the drawn head is smaller than its collider";
    EXPECT_TRUE(Background(OnFigure(above(1.9f * radius)))) << "the drawn head reaches far over its collider";
    const json& capsule = root["components"][0];
    ASSERT_EQ(capsule["type"], "CapsuleCollider");
    // The chest, a quarter of the capsule's height over its centre (the centre is at the hips).
    const float chest = capsule["center"][1].get<float>() + capsule["height"].get<float>() / 4;
    EXPECT_TRUE(Warm(OnFigure(json{0, chest, 0}))) << "the body capsule shows no body";
    // Each knee of the model at rest, scaled as the template scales the model.
    SkinnedModel model;
    std::string error;
    ASSERT_TRUE(SkinnedModel::Load(kShippedContent / "models" / "characters" / "rifleman.glb", model, error))
        << error;
    const float scale = Child(root, "Model")["scale"][1].get<float>();
    for (const char* side : {"L", "R"}) {
        const int knee = model.JointIndex(std::string("Lower Leg ") + side);
        ASSERT_GE(knee, 0);
        const Vec3 at = Vec3(glm::inverse(model.joints[static_cast<size_t>(knee)].inverseBind)[3]) * scale;
        EXPECT_TRUE(Warm(OnFigure(json{at.x, at.y, at.z}))) << "leg " << side;
    }
    EXPECT_TRUE(Background(OnFigure(json{0, 0.25, 0}))) << "the legs run together";
}

// After a shot that wounds the target: the hit marker's diagonal strokes round the aim
// point, the crosshair's ticks, the rounds left, and at 30 % health a red tint on every edge.
TEST_F(CombatLookScreenshotTest, AHitShowsTheMarkerAndTheWoundedPlayerSeesTheRedVignette) {
    for (const auto& [dx, dy] : {std::pair{-12, -12}, {12, -12}, {-12, 12}, {12, 12}})
        EXPECT_TRUE(White(At(640 + dx, 360 + dy))) << "no hit-marker stroke at " << dx << "," << dy;
    EXPECT_TRUE(White(At(640, 350))) << "no crosshair";
    int rounds = 0;
    for (int y = 616; y < 660; ++y)
        for (int x = 1000; x < 1240; ++x) rounds += White(At(x, y)) ? 1 : 0;
    EXPECT_GT(rounds, 100) << "no rounds count at the bottom right";
    for (const auto& [x, y] : {std::pair{640, 3}, {1276, 200}, {640, 716}, {3, 200}})
        EXPECT_TRUE(Red(At(x, y))) << "no red at the edge " << x << "," << y;
    EXPECT_TRUE(Background(At(400, 200))) << "the vignette covers the middle of the view";
}

}  // namespace
