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

json& Component(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " on " << object["name"];
    static json none;
    return none;
}

// The shipped player (hit points enough never to fall, so only the flash reddens the
// edges) looking along +z, the shipped rifleman 12 m to his left, facing him, with a steady aim, no
// wait before his first shot and a long burst, so he keeps hitting the player, and the mission's
// combat read-outs.
json Scene() {
    json player = ReadJson(kShippedContent / "templates" / "Player.json")["root"];
    player["position"] = {0, 1, 0};
    Component(player, "PlayerCharacter").update({{"hitPoints", 1e6}, {"maximumHitPoints", 1e6}});
    StripComponents(player,
                    "EquippedRifle");  // no store here: the template's own rifle, and those hit points
    json gunman = ReadJson(kShippedContent / "templates" / "Rifleman1.json")["root"];
    gunman["position"] = {-12, 0, 0};
    gunman["rotation"] = {0, 90, 0};  // facing the player
    Component(gunman, "NpcAttack")
        .update(
            {{"accuracy", 0}, {"burstCount", 100}, {"burstInterval", 0.1}, {"fireRate", 0.1}, {"damage", 1}});
    Component(gunman, "AI")["firstShotDelay"] = 0;  // firing from his first sight of the player
    json hud;
    const json mission = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    for (const json& o : mission["objects"])
        if (o["name"] == "CombatHud") hud = o;
    const json world = json::parse(R"([
      {"name": "Sun", "rotation": [50, 30, 0],
       "components": [{"type": "Light", "intensity": 0.9, "ambientColor": [0.4, 0.4, 0.4]}]},
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60],
       "components": [{"type": "BoxCollider", "static": true},
                      {"type": "MeshRenderer", "shape": "Box", "material": {"color": [0.35, 0.4, 0.3]}}]},
      {"name": "NavMesh", "components": [{"type": "NavMeshSettings", "cellSize": 0.3, "cellHeight": 0.2,
        "agentHeight": 2, "agentRadius": 0.5, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "maxAgents": 16}]},
      {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]}])");
    json objects = world;
    for (const json& o : {player, gunman, hud}) objects.push_back(o);
    return {{"objects", objects}};
}

// The screen's edges, as the vignette names them.
enum Edge { Top, Right, Bottom, Left };
const char* const kEdgeNames[] = {"top", "right", "bottom", "left"};

// How red a strip along an edge is, over what lies behind it.
float Redness(const Picture& p, Edge edge) {
    struct Strip {
        int x0, y0, x1, y1;
    };
    const Strip strips[] = {
        {400, 0, 880, 30}, {kWidth - 40, 200, kWidth, 520}, {300, 690, 700, kHeight}, {0, 200, 40, 520}};
    const Strip& s = strips[edge];
    float sum = 0;
    int n = 0;
    for (int y = s.y0; y < s.y1; y += 2)
        for (int x = s.x0; x < s.x1; x += 2, ++n) {
            const Pixel c = p.At(x, y);
            sum += static_cast<float>(c.r) - (c.g + c.b) / 2.0f;
        }
    return sum / static_cast<float>(n);
}

struct Turn {
    const char* name;
    const char* script;  // what the player does before the shot at 4.7 s
    Edge toward;         // the edge the attacker is on then
};

// The flash after each hit is heaviest on the edge toward the attacker, and that edge
// follows the attacker as the player turns: away from him, then to face him.
class DamageFlashScreenshotTest : public WindowRunTest<Turn> {
protected:
    static void SetUpTestSuite() {
        StartServer("damage-flash");
        if (NoServer()) return;
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "pictures");
        fs::copy(kShippedContent / "pictures" / "mission", content / "pictures" / "mission",
                 fs::copy_options::recursive);
        fs::copy(kShippedContent / "sounds", content / "sounds", fs::copy_options::recursive);
        // The figures, and the player's own rifle with its sight's reticle.
        for (const char* folder : {"models/characters", "pictures/characters", "models/rifles",
                                   "pictures/rifles", "pictures/shooting"}) {
            fs::create_directories(content / folder);
            fs::copy(kShippedContent / folder, content / folder, fs::copy_options::recursive);
        }
        std::ofstream(content / "settings.json")
            << json{{"bootScene", "Flash"}, {"packageId", "com.example.flash"}};
        std::ofstream(content / "scenes" / "Flash.json") << Scene();
    }
    void SetUp() override {
        if (NoServer()) GTEST_SKIP() << "no X server: " << server_->failure();
        const Turn& turn = GetParam();
        const fs::path run = RunFolder();
        std::ofstream(run / "turn.txt") << turn.script;
        picture_.Shoot(*server_,
                       {"--content", (dir_ / "content").string(), "--data-dir", (run / "data").string(),
                        "--script", (run / "turn.txt").string()},
                       run / "flash.png", "4.7");
        ASSERT_TRUE(picture_.Taken(kWidth, kHeight));
    }
};

// How much of the damage arrow lies on one side of the aim point: red pixels in the ring
// round it where the arrow's arc and point are drawn.
int ArrowInk(const Picture& p, Edge edge) {
    const int cx = kWidth / 2, cy = kHeight / 2, near = 80, far = 130, half = 40;
    const int boxes[4][4] = {{cx - half, cy - far, cx + half, cy - near},
                             {cx + near, cy - half, cx + far, cy + half},
                             {cx - half, cy + near, cx + half, cy + far},
                             {cx - far, cy - half, cx - near, cy + half}};
    const int* b = boxes[edge];
    return p.Count(b[0], b[1], b[2], b[3], [](Pixel c) { return c.r > 150 && c.g < 90 && c.b < 90; });
}

// The arrow round the aim point points at the attacker, wherever the player has turned.
TEST_P(DamageFlashScreenshotTest, TheArrowPointsTowardTheAttacker) {
    const Edge toward = GetParam().toward;
    const int ink = ArrowInk(picture_, toward);
    EXPECT_GT(ink, 150) << "no arrow toward the " << kEdgeNames[toward];
    for (const Edge other : {Top, Right, Bottom, Left})
        if (other != toward)
            EXPECT_LT(ArrowInk(picture_, other), ink / 10) << "arrow ink on the " << kEdgeNames[other];
}

TEST_P(DamageFlashScreenshotTest, TheEdgeTowardTheAttackerFlashesReddest) {
    const Edge toward = GetParam().toward;
    const float red = Redness(picture_, toward);
    for (const Edge other : {Top, Right, Bottom, Left}) {
        if (other == toward) continue;
        EXPECT_GT(red, Redness(picture_, other) + 25)
            << "the " << kEdgeNames[toward] << " edge is not clearly redder than the " << kEdgeNames[other];
    }
}

// Mouse X turns the view 3 degrees a frame per unit: 2 for 30 frames is half a turn.
INSTANTIATE_TEST_SUITE_P(Turns, DamageFlashScreenshotTest,
                         ::testing::Values(Turn{"Still", "wait 4\n", Left},
                                           Turn{"AwayFromHim", "wait 4\naxis Mouse X 2 0.5\n", Right},
                                           Turn{"ToFaceHim", "wait 4\naxis Mouse X -2 0.25\n", Top}),
                         [](const ::testing::TestParamInfo<Turn>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
