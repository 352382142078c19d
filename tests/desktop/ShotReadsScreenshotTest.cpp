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
constexpr float kEye = 1.65f;      // the mission player's view height over the ground
constexpr float kTargetZ = 25;     // metres ahead of the player, where the walker stands
constexpr int kScopeRadius = 300;  // pixels of the scope's clear circle that are surely clear

json Named(const json& objects, const std::string& name) {
    for (const json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no object " << name;
    return json::object();
}

// The shipped walker as drawn, with only its colliders and hit points (no AI to move it),
// standing so that its head is at the player's eye height; its death is told to `onDeath`.
json Walker(float x, const json& onDeath) {
    json root = ReadJson(kShippedContent / "templates" / "Walker1.json")["root"];
    json kept = json::array();
    for (json c : root["components"]) {
        if (c["type"] == "CharacterDamage") c["onDeath"] = onDeath;
        if (c["type"] == "CapsuleCollider" || c["type"] == "CharacterDamage") kept.push_back(c);
    }
    root["components"] = kept;
    float headHeight = 0;
    for (const json& c : root["children"])
        if (c["name"] == "Head") headHeight = c["position"][1].get<float>();
    root["position"] = {x, kEye - headHeight, kTargetZ};
    root["rotation"] = {0, 180, 0};  // facing the player
    root["name"] = "Walker " + std::to_string(static_cast<int>(x));
    return root;
}

// The mission's own player (the store's rifle as the data folder equips it, shot effects,
// view camera), HUD, scope and
// controls strip, on open ground under the mission's sun, with a tally of `enemies` that
// plays the bullet camera on the last one's death, as the missions do.
json Scene(int enemies) {
    const json mission = ReadJson(kShippedContent / "scenes" / "GamePlay.json");
    const json& objects = mission["objects"];
    json player = Named(objects, "Player");
    player["active"] = true;
    player["position"] = {0, 0.9, 0};
    json director = {
        {"name", "Director"},
        {"components",
         {{{"type", "ShootBullet"},
           {"BulletCam", {{"object", "Bullet Camera"}, {"component", "Camera"}}},
           {"ImpactFX", {{"template", "BloodPuff"}}}},
          {{"type", "BulletCameraScreen"},
           {"overlays", {{{"object", "WinObjective"}}, {{"object", "WinControls"}}}}},
          {{"type", "FinalShotCamera"}, {"player", {{"object", "Player"}, {"component", "PlayerCharacter"}}}},
          {{"type", "GamePlay"}, {"totalenemies", enemies}}}}};
    const json tally = {
        {{"target", {{"object", "Director"}}}, {"component", "GamePlay"}, {"handler", "OnDieEnemy"}}};
    json ground = json::parse(R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
      "components": [{"type": "BoxCollider", "static": true},
                     {"type": "MeshRenderer", "shape": "Box", "material": {"color": [0.35, 0.42, 0.3]}}]})");
    json out = {Named(objects, "Sun"),
                ground,
                player,
                director,
                Named(objects, "Bullet Camera"),
                Named(objects, "ScopeCanvas"),
                Named(objects, "CombatHud"),
                Named(objects, "WinControls"),
                Named(objects, "WinObjective"),
                Walker(0, tally)};
    if (enemies > 1) out.push_back(Walker(8, tally));
    return {{"objects", out}};
}

// Pictures of the player's shot, each from its own run of one of two scenes (one walker
// and the bullet camera on its death; two walkers, so the first kill is an ordinary one);
// each case takes the two it looks at.
class ShotReadsScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<XvfbServer>();
        if (server_->display().empty()) return;
        dir_ = fs::temp_directory_path() / ("sniper-shot-reads-" + std::to_string(getpid()));
    }
    // Through the scope, raised and zoomed in all the way: the frame before the head shot on
    // the walker ahead, and the frame it lands in.
    static void ShootThroughTheScope() {
        const fs::path two = Content("two", Scene(2));
        const std::string scoped =
            "wait 1.5\npress Zoom\nwait 0.3\naxis Mouse Scroll Wheel 0.2 0.4\nwait 0.5\npress Fire\nwait 1\n";
        Shoot(two, "scoped", scoped, "2.733", scope_);
        Shoot(two, "hit", scoped, "2.75", hit_);
    }
    // From the hip at the only walker: the HUD before the shot, and the bullet camera a second
    // into its flight.
    static void ShootFromTheHip() {
        const fs::path one = Content("one", Scene(1));
        const std::string hip = "wait 1.5\npress Fire\nwait 4\n";
        Shoot(one, "before", hip, "1.45", hud_);
        Shoot(one, "killcam", hip, "2.6", killCam_);
    }
    static fs::path Content(const std::string& name, const json& scene) {
        const fs::path content = dir_ / name;
        fs::create_directories(content / "scenes");
        for (const char* folder : {"models", "pictures", "sounds"})
            fs::copy(kShippedContent / folder, content / folder, fs::copy_options::recursive);
        // The shot's effects and the round; the windows' templates lead to scenes not here.
        fs::create_directories(content / "templates");
        for (const char* name :
             {"Tracer", "MuzzleFlash", "ImpactDust", "BloodPuff", "WoundMark", "BulletNew2"})
            fs::copy(kShippedContent / "templates" / (std::string(name) + ".json"), content / "templates");
        // The store's catalogue and characters, with their rifles and figures.
        fs::create_directories(content / "assets");
        for (const char* name : {"Weapons", "Characters"})
            fs::copy(kShippedContent / "assets" / (std::string(name) + ".json"), content / "assets");
        for (const auto& e : fs::directory_iterator(kShippedContent / "templates"))
            if (e.path().filename().string().rfind("Gun_", 0) == 0 ||
                e.path().filename().string().rfind("Hero_", 0) == 0)
                fs::copy(e.path(), content / "templates");
        std::ofstream(content / "settings.json")
            << json{{"bootScene", "Shot"}, {"packageId", "com.example.shot"}};
        std::ofstream(content / "scenes" / "Shot.json") << scene;
        return content;
    }
    static void Shoot(const fs::path& content, const std::string& name, const std::string& script,
                      const std::string& at, Picture& out) {
        const fs::path run = dir_ / ("run-" + name);
        fs::create_directories(run / "data");
        std::ofstream(run / "script.txt") << script;
        // The Hawk with its x8 scope and silencer, as the store saves them.
        std::ofstream(run / "data" / "prefs.json") << json{{"ints",
                                                            {{"CurrentWeaponCat", 1},
                                                             {"CurrentWeaponList", 0},
                                                             {"Selected10Sight12", 1},
                                                             {"Selected10Muzzle02", 1}}}};
        out.Shoot(*server_,
                  {"--content", content.string(), "--data-dir", (run / "data").string(), "--script",
                   (run / "script.txt").string()},
                  run / "shot.png", at);
    }
    static void TearDownTestSuite() {
        for (Picture* p : {&scope_, &hit_, &hud_, &killCam_}) p->Free();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        server_.reset();
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server: " << server_->failure();
    }

    // The walker's grey-green skin and brown clothes under the sun, against sky and grass.
    static bool Figure(Pixel p) {
        return (p.r > p.g - 8 && p.r > p.b + 12) || (p.g > p.r + 10 && p.g > p.b + 25 && p.r > 70);
    }
    // A tracer's or muzzle flash's pale or deep yellow.
    static bool Flash(Pixel p) { return p.r > 230 && p.g > 190 && p.b < 200 && p.r > p.b + 40; }
    static bool Blood(Pixel p) { return p.r > 90 && p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20; }
    // The HUD's white ink, also where it is drawn translucent (the controls strip).
    static bool Light(Pixel p) { return p.r > 170 && p.g > 170 && p.b > 170; }
    static bool Brass(Pixel p) { return p.r > 120 && p.g > 80 && p.b < 0.6f * p.g && p.r > p.b + 60; }
    static bool InScope(int x, int y) {
        return (x - kWidth / 2) * (x - kWidth / 2) + (y - kHeight / 2) * (y - kHeight / 2) <
               kScopeRadius * kScopeRadius;
    }
    // Pixels of `picture` in the box round the scope's centre that `pred` holds for.
    template <class Pred>
    static int AroundAim(const Picture& picture, int half, Pred pred) {
        return picture.Count(kWidth / 2 - half, kHeight / 2 - half, kWidth / 2 + half, kHeight / 2 + half,
                             pred);
    }

    static inline std::unique_ptr<XvfbServer> server_;
    static inline fs::path dir_;
    static inline Picture scope_, hit_, hud_, killCam_;
};

// At the moment the head shot lands, the walker is drawn as it was before the shot: no
// flash, tracer, kick or part of the rifle covers it or takes it out of the scope, and its
// blood shows.
TEST_F(ShotReadsScreenshotTest, ThroughTheScopeTheTargetStaysInSightAsTheShotLands) {
    ShootThroughTheScope();
    for (const Picture* p : {&scope_, &hit_}) ASSERT_TRUE(p->Taken(kWidth, kHeight));
    const int before = AroundAim(scope_, 120, Figure);
    ASSERT_GT(before, 400) << "no walker in the scope before the shot";
    EXPECT_GT(AroundAim(hit_, 120, Figure), before * 8 / 10) << "the walker is hidden as the shot lands";
    int flash = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) flash += InScope(x, y) && Flash(hit_.At(x, y)) ? 1 : 0;
    EXPECT_EQ(flash, 0) << "a pale-yellow flash or tracer in the scope";
    // The reticle's centre is red too: the blood is what comes on top of it.
    EXPECT_GT(AroundAim(hit_, 120, Blood), AroundAim(scope_, 120, Blood) + 40)
        << "no blood on the hit walker";
    // The Hawk's x8 scope shows its mil-dot reticle (a dot on the hair every mil, sky between
    // them) and the lens's edge, a ring darker than the view inside it.
    const auto dark = [](Pixel p) { return p.r + p.g + p.b < 150; };
    const float mil = kHeight * 48.0f / 1024;  // the reticle's picture spans the screen's height
    int dots = 0, gaps = 0;
    for (int k = 3; k <= 8; ++k) {
        const int x = kWidth / 2 + static_cast<int>(std::lround(k * mil));
        dots += dark(scope_.At(x, kHeight / 2 - 3)) ? 1 : 0;
        gaps += dark(scope_.At(x + static_cast<int>(mil / 2), kHeight / 2 - 3)) ? 1 : 0;
    }
    EXPECT_GE(dots, 5) << "no mil-dots on the horizontal hair";
    EXPECT_EQ(gaps, 0) << "a solid post rather than dots";
    // Up and right of the centre, in the sky: inside the lens, then at its edge.
    const auto brightness = [&](float radius) {
        const Pixel p = scope_.At(kWidth / 2 + static_cast<int>(radius * 0.5f),
                                  kHeight / 2 - static_cast<int>(radius * 0.866f));
        return p.r + p.g + p.b;
    };
    EXPECT_LT(brightness(kHeight * 0.472f), brightness(kHeight * 0.28f) * 7 / 10) << "no dark lens edge";
}

// The bullet camera's view holds the world and the round: none of the HUD's counter, pause
// button, hit points, rounds or controls strip that were there before the shot.
TEST_F(ShotReadsScreenshotTest, TheKillCamShowsTheWorldAndTheRoundOnly) {
    ShootFromTheHip();
    for (const Picture* p : {&hud_, &killCam_}) ASSERT_TRUE(p->Taken(kWidth, kHeight));
    struct Region {
        const char* name;
        int x0, y0, x1, y1;
    };
    const Region regions[] = {{"kill counter", 40, 62, 280, 142},
                              {"pause button", 1134, 44, 1236, 146},
                              {"hit points", 870, 540, 1240, 576},
                              {"rounds", 1000, 616, 1240, 660},
                              {"controls strip", 310, 682, 1270, 706}};
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        EXPECT_GT(hud_.Count(r.x0, r.y0, r.x1, r.y1, Light), 30) << "not on the HUD before the shot";
        EXPECT_EQ(killCam_.Count(r.x0, r.y0, r.x1, r.y1, Light), 0) << "over the bullet camera";
    }
    EXPECT_GT(killCam_.Count(0, 0, kWidth, kHeight, Brass), 300) << "no brass round in the bullet's view";
}

}  // namespace
