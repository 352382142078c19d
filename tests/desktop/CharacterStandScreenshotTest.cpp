#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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

constexpr int kWidth = 1280, kHeight = 720;

json Child(const json& node, const std::string& name) {
    for (const json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return json::object();
}

// The shipped character selection, stepped through to one character, shot in the window.
struct Stand {
    int index;           // the character on the stand
    const char* name;    // as its label shows it
    const char* colour;  // of its clothes
};

class CharacterStandScreenshotTest : public WindowRunTest<Stand> {
protected:
    static void SetUpTestSuite() { StartServer("stand"); }
    void SetUp() override {
        if (NoServer()) GTEST_SKIP() << "no X server: " << server_->failure();
        const Stand& stand = GetParam();
        const fs::path run = RunFolder();
        std::ofstream script(run / "stand.txt");
        // Past the splash, from the menu through the store to the character selection.
        script << "wait 3.2\nframes 2\nclick WinMainMenu/btnPlay\nframes 2\nclick "
                  "WinWeaponStore/btnNext\nframes 2\n";
        for (int i = 0; i < stand.index; ++i)
            script << "click WinCharacterSelection/Panel/btnRight\nframes 1\n";
        script << "expect-text WinCharacterSelection/Panel/txtWeaponName " << stand.name << "\n";
        script.close();
        picture_.Shoot(*server_,
                       {"--content", kShippedContent.string(), "--data-dir", (run / "data").string(),
                        "--script", (run / "stand.txt").string()},
                       run / "stand.png", "4.8");
        ASSERT_TRUE(picture_.Taken(kWidth, kHeight));
        LoadStand(stand.index);
    }

    // The stand's camera (at the window's origin, looking along +z), where the model stands
    // (turned to face the camera) and the character's model, its joints at rest.
    void LoadStand(int index) {
        const json window = ReadJson(kShippedContent / "templates" / "WinCharacterSelection.json")["root"];
        const json camera = Child(window, "StandCamera");
        ASSERT_FALSE(camera.contains("position")) << "the test expects the stand camera at the origin";
        for (const json& c : camera["components"])
            if (c["type"] == "Camera") {
                tanHalfFov_ = std::tan(c["fieldOfView"].get<float>() * 3.14159265f / 360);
                background_ = c["backgroundColor"].get<std::string>();
            }
        const json spawn = Child(window, "SpawnPos");
        ASSERT_EQ(spawn["rotation"][1], 180) << "the test expects the model to face the camera";
        for (int i = 0; i < 3; ++i) spawnAt_[i] = spawn["position"][i].get<float>();
        const std::string hero =
            ReadJson(kShippedContent / "assets" /
                     "Characters.json")["characters"][index]["characterTemplate"]["template"];
        const json model = Child(ReadJson(kShippedContent / "templates" / (hero + ".json"))["root"], "Model");
        std::string file;
        for (const json& c : model["components"])
            if (c["type"] == "SkinnedMeshRenderer") file = c["model"].get<std::string>();
        std::string error;
        ASSERT_TRUE(SkinnedModel::Load(kShippedContent / "models" / (file + ".glb"), model_, error)) << error;
    }

    // The pixel a point of the model (model-local metres) is drawn at; the model faces the
    // camera, so its left (-x) is on the picture's right.
    Pixel OnModel(float x, float y) const {
        const float depth = spawnAt_[2];
        const float scale = kHeight / 2.0f / (depth * tanHalfFov_);
        return picture_.At(static_cast<int>(kWidth / 2.0f - (spawnAt_[0] + x) * scale),
                           static_cast<int>(kHeight / 2.0f - (spawnAt_[1] + y) * scale));
    }
    // A joint of the model at rest.
    Vec3 Joint(const std::string& name) const {
        const int j = model_.JointIndex(name);
        EXPECT_GE(j, 0) << name;
        return j < 0 ? Vec3(0) : Vec3(glm::inverse(model_.joints[static_cast<size_t>(j)].inverseBind)[3]);
    }
    static Pixel Hex(const std::string& hex) {
        return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                std::stoi(hex.substr(5, 2), nullptr, 16)};
    }
    bool Background(Pixel p) const {
        const Pixel b = Hex(background_);
        return std::abs(p.r - b.r) < 6 && std::abs(p.g - b.g) < 6 && std::abs(p.b - b.b) < 6;
    }
    // The character's colour under the stand's light: the same hue, brighter or darker.
    static bool Tinted(Pixel seen, const std::string& colour) {
        const Pixel m = Hex(colour);
        return std::abs(float(seen.r) / seen.g - float(m.r) / m.g) < 0.15f &&
               std::abs(float(seen.b) / seen.g - float(m.b) / m.g) < 0.15f;
    }

    float tanHalfFov_ = 0;
    std::string background_;
    float spawnAt_[3] = {0, 0, 0};
    SkinnedModel model_;
};

// The character on the stand is a figure: a face under its headgear with the space above
// it clear, shoulders in the character's own colour with the space beyond them clear, and
// legs. The stand turns the figure, so each side is looked for along its row.
TEST_P(CharacterStandScreenshotTest, TheCharacterIsAFigureInItsOwnColours) {
    const Vec3 head = Joint("Head");
    auto found = [&](float y, float x0, float x1, auto&& wanted) {
        for (float x = x0; x0 < x1 ? x <= x1 : x >= x1; x += x0 < x1 ? 0.01f : -0.01f)
            if (wanted(OnModel(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(found(head.y + 0.05f, -0.08f, 0.08f, [](Pixel p) { return p.r > p.b + 30; }))
        << "no face under the headgear";
    EXPECT_TRUE(Background(OnModel(0, head.y + 0.45f))) << "the figure reaches far over its head";
    const std::string colour = GetParam().colour;
    for (const char* shoulder : {"Upper Arm L", "Upper Arm R"}) {
        SCOPED_TRACE(shoulder);
        const Vec3 at = Joint(shoulder);
        EXPECT_TRUE(found(at.y - 0.03f, 0, at.x, [&](Pixel p) { return Tinted(p, colour); }))
            << "no shoulder in the character's colour";
        EXPECT_TRUE(Background(OnModel(at.x + std::copysign(0.3f, at.x), at.y + 0.1f)))
            << "the shoulders are too wide";
    }
    for (const char* knee : {"Lower Leg L", "Lower Leg R"}) {
        SCOPED_TRACE(knee);
        const Vec3 at = Joint(knee);
        EXPECT_TRUE(found(at.y + 0.1f, 0, at.x * 1.5f, [&](Pixel p) { return !Background(p); })) << "no leg";
        EXPECT_TRUE(Background(OnModel(at.x + std::copysign(0.25f, at.x), at.y))) << "the leg is too wide";
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterStandScreenshotTest,
                         ::testing::Values(Stand{0, "SCOUT", "#5a7850"}, Stand{2, "RANGER", "#785a3c"}),
                         [](const ::testing::TestParamInfo<Stand>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
