#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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

json Child(const json& node, const std::string& name) {
    for (const json& c : node["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return json::object();
}

// The shipped character selection, stepped through to one character, shot in the window.
struct Stand {
    int index;         // the character on the stand
    const char* name;  // as its label shows it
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
    // (turned to face the camera) and the character's model.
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
        const std::string model =
            ReadJson(kShippedContent / "assets" /
                     "Characters.json")["characters"][index]["characterTemplate"]["template"];
        model_ = ReadJson(kShippedContent / "templates" / (model + ".json"))["root"];
    }

    // The pixel a point of the model (model-local metres) is drawn at; the model faces the
    // camera, so its left (-x) is on the picture's right.
    Pixel OnModel(float x, float y) const {
        const float depth = spawnAt_[2];
        const float scale = kHeight / 2.0f / (depth * tanHalfFov_);
        return picture_.At(static_cast<int>(kWidth / 2.0f - (spawnAt_[0] + x) * scale),
                           static_cast<int>(kHeight / 2.0f - (spawnAt_[1] + y) * scale));
    }
    float Coord(const std::string& part, int axis) const {
        return Child(model_, part)["position"][axis].get<float>();
    }
    Pixel Centre(const std::string& part) const { return OnModel(Coord(part, 0), Coord(part, 1)); }
    std::string Colour(const std::string& part) const {
        return Child(model_, part)["components"][0]["material"]["color"].get<std::string>();
    }
    static Pixel Hex(const std::string& hex) {
        return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                std::stoi(hex.substr(5, 2), nullptr, 16)};
    }
    bool Background(Pixel p) const {
        const Pixel b = Hex(background_);
        return std::abs(p.r - b.r) < 6 && std::abs(p.g - b.g) < 6 && std::abs(p.b - b.b) < 6;
    }
    // The material's colour under the stand's light: the same hue, brighter or darker.
    static bool Tinted(Pixel seen, const std::string& material) {
        const Pixel m = Hex(material);
        return std::abs(float(seen.r) / seen.g - float(m.r) / m.g) < 0.12f &&
               std::abs(float(seen.b) / seen.g - float(m.b) / m.g) < 0.12f;
    }

    float tanHalfFov_ = 0;
    std::string background_;
    float spawnAt_[3] = {0, 0, 0};
    json model_;
};

// The character on the stand is a figure: a head with the space above it clear, both arms
// in the character's own colour with the space beyond them clear, and two legs.
TEST_P(CharacterStandScreenshotTest, TheCharacterIsAFigureInItsOwnColours) {
    const Pixel face = OnModel(0, Coord("Head", 1) - 0.06f);
    EXPECT_TRUE(face.r > face.b + 30) << "no face under the helmet";
    EXPECT_TRUE(Background(OnModel(0, Coord("Helmet", 1) + 0.2f))) << "the figure reaches far over its head";
    for (const char* arm : {"ArmL", "ArmR"}) {
        SCOPED_TRACE(arm);
        EXPECT_TRUE(Tinted(Centre(arm), Colour(arm))) << "the arm is not in the character's colour";
        const float x = Coord(arm, 0);
        EXPECT_TRUE(Background(OnModel(x + std::copysign(0.2f, x), Coord(arm, 1)))) << "the arm is too wide";
    }
    for (const char* leg : {"LegL", "LegR"}) {
        SCOPED_TRACE(leg);
        EXPECT_FALSE(Background(Centre(leg))) << "no leg";
        const float x = Coord(leg, 0);
        EXPECT_TRUE(Background(OnModel(x + std::copysign(0.2f, x), Coord(leg, 1)))) << "the leg is too wide";
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterStandScreenshotTest,
                         ::testing::Values(Stand{0, "SCOUT"}, Stand{2, "RANGER"}),
                         [](const ::testing::TestParamInfo<Stand>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
