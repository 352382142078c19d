/*
 * Writes small content folders to a temporary place and checks what ContentFolder and Engine make
 * of them: field values, sharing, references, refused names and error texts. SetUp fills the
 * folder, opens it and hands it to the engine; a test that needs more files writes them before it
 * asks for them by name. Scenes are built into a staging scene of kind Templates, so that their
 * objects can be looked at without going live. The engine is given a pointer to the fixture's
 * folder, so a template named in a scene and one asked of the engine are expected to be the same
 * object.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ContentTestTypes.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace {

// One scene that uses every field kind, references forward, and names a template and an asset.
const char* const kEverythingScene = R"({"objects": [
  {"name": "Hero", "tag": "Player", "layer": 8, "active": true,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "CtEverything",
     "flag": true, "count": -7, "speed": 2.5, "label": "hi", "size": [3, 4], "offset": [5, 6, 7],
     "turn": [10, 20, 30], "tint": "#ff800040", "mode": "Hunt", "icon": "pictures/splash", "sound": "shot",
     "target": {"object": "Enemy/Head"}, "prefab": {"template": "Bullet"},
     "targetComponent": {"object": "Enemy/Head", "component": "CtTarget"},
     "wave": {"count": 3, "delay": 0.5, "tags": ["a", "b"]},
     "waves": [{"count": 1}, {"count": 2, "tags": ["c"]}],
     "numbers": [1, 2, 3], "flags": [true, false, true], "grid": [[1, 2], [3]],
     "refs": [{"object": "Enemy"}, null, {"template": "Bullet"}],
     "catalogue": "Catalogue", "nextScene": "Arena"}]},
  {"name": "Enemy", "active": false, "children": [
    {"name": "Head", "components": [{"type": "CtTarget", "hp": 40}]}]},
  {"name": "Other", "components": [{"type": "CtEverything", "tint": [0.5, 0.25, 1], "catalogue": "Catalogue",
     "icon": "splash", "targetComponent": {"object": "Enemy/Head"}}]}
]})";

const char* const kBulletTemplate =
    R"({"root": {"name": "Bullet", "components": [{"type": "CtTarget", "hp": 1}]}})";

// The icon is given as a bare name here and as "pictures/splash" in the scene; both spellings must
// lead to the same picture.
const char* const kCatalogueAsset = R"({"type": "CtCatalogue", "names": ["M1", "K9"],
  "model": {"template": "Bullet"}, "icon": "splash"})";

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Files go to disk before the folder is opened, and the folder is open before the engine
        // gets it.
        files.WriteAll({{"scenes/Arena.json", kEverythingScene},
                        {"templates/Bullet.json", kBulletTemplate},
                        {"assets/Catalogue.json", kCatalogueAsset}});
        files.WritePng("pictures/splash.png", 640, 360);
        // 11025 frames at 22050 per second make the half second that the sound's length is checked
        // against.
        files.WriteWav("sounds/shot.wav", 2, 22050, 11025);
        files.Open(folder);
        engine.SetContent(&folder);
    }

    // Builds the scene into a staging scene, expecting no errors.
    void Build(Scene& staging, const std::string& name = "Arena") {
        // A failed build is reported with its errors, one per line, but does not stop the calling
        // test.
        std::vector<std::string> errors;
        EXPECT_TRUE(folder.BuildScene(name, staging, errors)) << JoinedLines(errors);
    }

    // Looks through the root objects alone and returns the first match, or null. It reads the
    // staging scene directly, so it also finds inactive objects, which GameObject::Find is
    // expected to miss.
    static GameObject* Root(Scene& s, const std::string& name) {
        for (auto& r : s.roots)
            if (r->name == name) return r.get();
        return nullptr;
    }

    // Members are destroyed in reverse order: the engine goes first, then the folder it points to,
    // then the files on disk.
    TempContent files;
    ContentFolder folder;
    Engine engine;
};

TEST_F(ContentFolderTest, EveryFieldKindLoads) {
    Scene staging("Arena", Scene::Kind::Templates);
    Build(staging);
    ASSERT_EQ(staging.roots.size(), 3u);
    GameObject* hero = Root(staging, "Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 8);
    EXPECT_EQ(hero->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(hero->transform().localScale(), Vec3(2, 2, 2));
    // Angles are worked out again from the stored rotation, so they are compared with a tolerance.
    EXPECT_NEAR(Math::EulerAngles(hero->transform().localRotation()).y, 90, 1e-3);

    auto* e = hero->GetComponent<CtEverything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->size, Vec2(3, 4));
    EXPECT_EQ(e->offset, Vec3(5, 6, 7));
    const Vec3 turn = Math::EulerAngles(e->turn);
    EXPECT_NEAR(turn.x, 10, 1e-3);
    EXPECT_NEAR(turn.y, 20, 1e-3);
    EXPECT_NEAR(turn.z, 30, 1e-3);
    // The tint "#ff800040" is read in pairs as red, green, blue and alpha: ff is 255 and gives 1,
    // 80 is 128, 00 is 0, and 40 is 64, each divided by 255.
    EXPECT_NEAR(e->tint.r, 1, 1e-6);
    EXPECT_NEAR(e->tint.g, 128 / 255.0, 1e-6);
    EXPECT_NEAR(e->tint.b, 0, 1e-6);
    EXPECT_NEAR(e->tint.a, 64 / 255.0, 1e-6);
    EXPECT_EQ(e->mode, CtMode::Hunt);
    ASSERT_TRUE(e->icon);
    // The name drops the folder and the extension, while the path keeps both.
    EXPECT_EQ(e->icon->name, "splash");
    EXPECT_EQ(e->icon->path, "pictures/splash.png");
    EXPECT_EQ(e->icon->width, 640);
    EXPECT_EQ(e->icon->height, 360);
    ASSERT_TRUE(e->sound);
    EXPECT_EQ(e->sound->channels, 2);
    EXPECT_EQ(e->sound->sampleRate, 22050);
    EXPECT_FLOAT_EQ(e->sound->length, 0.5f);
    // Building a scene fills in the clip's format and length but leaves its samples empty.
    EXPECT_TRUE(e->sound->samples.empty());

    GameObject* enemy = Root(staging, "Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->activeSelf());
    // Head sits under an inactive parent, and references to it must resolve all the same.
    GameObject* head = enemy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(e->target.Get(), head);  // forward reference
    EXPECT_EQ(e->targetComponent.Get(), head->GetComponent<CtTarget>());
    // The reference holds the template object itself, not a copy spawned from it.
    EXPECT_EQ(e->prefab.Get(), engine.Template("Bullet"));
    EXPECT_EQ(e->wave.count, 3);
    EXPECT_FLOAT_EQ(e->wave.delay, 0.5f);
    EXPECT_EQ(e->wave.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(e->waves.size(), 2u);
    EXPECT_EQ(e->waves[1].count, 2);
    EXPECT_EQ(e->waves[1].tags, std::vector<std::string>{"c"});
    EXPECT_EQ(e->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(e->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e->grid, (std::vector<std::vector<float>>{{1, 2}, {3}}));
    ASSERT_EQ(e->refs.size(), 3u);
    EXPECT_EQ(e->refs[0].Get(), enemy);
    // A null entry keeps its place as an empty reference, so the template after it stays at index
    // 2.
    EXPECT_FALSE(e->refs[1]);
    EXPECT_EQ(e->refs[2].Get(), engine.Template("Bullet"));
    ASSERT_TRUE(e->catalogue);
    EXPECT_EQ(e->catalogue.name, "Catalogue");
    EXPECT_EQ(e->catalogue->names, (std::vector<std::string>{"M1", "K9"}));
    EXPECT_EQ(e->catalogue->model.Get(), engine.Template("Bullet"));
    // The scene names itself as the next one, which must load without trouble.
    EXPECT_EQ(e->nextScene.name, "Arena");
}

TEST_F(ContentFolderTest, AssetsPicturesAndSoundsAreSharedPerName) {
    Scene staging("Arena", Scene::Kind::Templates);
    Build(staging);
    auto* a = Root(staging, "Hero")->GetComponent<CtEverything>();
    auto* b = Root(staging, "Other")->GetComponent<CtEverything>();
    // Pointers are compared, not contents: both components must hold one and the same asset
    // object.
    EXPECT_EQ(a->catalogue.data, b->catalogue.data);
    EXPECT_EQ(a->icon, b->icon);
    // Three requests meet here: "pictures/splash" from Hero, and the bare "splash" from Other and
    // from the asset.
    EXPECT_EQ(a->icon, a->catalogue->icon);
    // A tint of three numbers gets an alpha of 1.
    EXPECT_EQ(b->tint, Color(0.5f, 0.25f, 1, 1));
    // Without a component name, the field's type picks the component.
    EXPECT_EQ(b->targetComponent->hp, 40);

    // A second build makes new objects but must reuse the asset loaded for the first, so sharing
    // reaches beyond a single scene.
    Scene again("Arena", Scene::Kind::Templates);
    Build(again);
    EXPECT_EQ(Root(again, "Hero")->GetComponent<CtEverything>()->catalogue.data, a->catalogue.data);
}

TEST_F(ContentFolderTest, ComponentsHearNothingUntilTheSceneGoesLiveThenSeeTheirFields) {
    Scene staging("Arena", Scene::Kind::Templates);
    Build(staging);
    // The fields are already set at this point, yet the creation hook has not run.
    EXPECT_EQ(Root(staging, "Hero")->GetComponent<CtEverything>()->createdCount, 0);

    ASSERT_TRUE(engine.LoadScene("Arena"));
    // The load is given one step before the active scene's name is checked.
    engine.Step(Time::kFixedStep);
    ASSERT_EQ(engine.ActiveSceneName(), "Arena");
    auto* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* e = hero->GetComponent<CtEverything>();
    EXPECT_EQ(e->createdCount, 1);
    // The value seen inside the creation hook is the -7 from the file, so fields must be filled
    // before the hook runs.
    EXPECT_EQ(e->countAtCreate, -7);
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);  // authored inactive
}

TEST_F(ContentFolderTest, DisabledComponentLoadsDisabled) {
    // The file appears after the folder was opened, so scenes must be looked up on disk when asked
    // for, not from a list made at opening.
    files.Write("scenes/Off.json", R"({"objects": [{"name": "A", "components": [
        {"type": "CtTarget", "enabled": false, "hp": 3}]}]})");
    Scene staging("Off", Scene::Kind::Templates);
    Build(staging, "Off");
    auto* t = staging.roots[0]->GetComponent<CtTarget>();
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(t->hp, 3);
}

TEST_F(ContentFolderTest, SpawnedTemplateCopiesReferTheirOwnObjects) {
    // Object paths in a template start with the root's own name. On spawning, references that stay
    // inside the template must move to the copy, while the one to Bullet must not.
    files.Write("templates/Window.json", R"({"root": {"name": "Window", "components": [
        {"type": "CtEverything", "target": {"object": "Window/Panel/Button"},
         "targetComponent": {"object": "Window/Panel/Button"}, "prefab": {"template": "Bullet"},
         "refs": [{"object": "Window"}]}],
      "children": [{"name": "Panel", "children": [
        {"name": "Button", "components": [{"type": "CtTarget", "hp": 5}]}]}]}})");
    GameObject* original = engine.Template("Window");
    ASSERT_NE(original, nullptr);
    GameObject* first = GameObject::Spawn(*original);
    GameObject* second = GameObject::Spawn(*original);
    for (GameObject* copy : {first, second}) {
        auto* e = copy->GetComponent<CtEverything>();
        // This path is relative to the copy, so it leaves out the leading "Window" that the file
        // needs.
        GameObject* button = copy->transform().Find("Panel/Button")->gameObject();
        EXPECT_EQ(e->target.Get(), button);
        EXPECT_EQ(e->targetComponent.Get(), button->GetComponent<CtTarget>());
        EXPECT_EQ(e->refs[0].Get(), copy);
        EXPECT_EQ(e->prefab.Get(), engine.Template("Bullet"));  // outside the copy: unchanged
        // Each copy hears of its own creation once.
        EXPECT_EQ(e->createdCount, 1);
    }
    EXPECT_NE(first->GetComponent<CtEverything>()->target.Get(),
              second->GetComponent<CtEverything>()->target.Get());
}

TEST_F(ContentFolderTest, TemplatesMayReferToThemselvesAndEachOther) {
    // Ping refers to Pong and Pong back to Ping, so loading can end only if a template still being
    // loaded can already be found by name. Ping also refers to itself.
    files.WriteAll({{"templates/Ping.json", R"({"root": {"components": [
                        {"type": "CtEverything", "prefab": {"template": "Pong"}, "target": {"template": "Ping"}}]}})"},
                    {"templates/Pong.json", R"({"root": {"components": [
                        {"type": "CtEverything", "prefab": {"template": "Ping"}}]}})"}});
    GameObject* ping = engine.Template("Ping");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->name, "Ping");  // a root without a name takes the file's
    auto* e = ping->GetComponent<CtEverything>();
    EXPECT_EQ(e->target.Get(), ping);
    ASSERT_TRUE(e->prefab);
    // Following the references from Ping to Pong and back must arrive at the very same object.
    EXPECT_EQ(e->prefab->GetComponent<CtEverything>()->prefab.Get(), ping);
    EXPECT_EQ(e->prefab.Get(), engine.Template("Pong"));
}

TEST_F(ContentFolderTest, NamesOutsideTheFolderAreRefused) {
    files.Write("scenes/Menu.json", R"({"objects": []})");
    // These files really exist next to the content folder, so a refusal can't be put down to a
    // missing file.
    const std::filesystem::path outside = files.Dir().parent_path() / "secret.json";
    std::ofstream(outside) << R"({"objects": []})";
    // Through this link "scenes/up/secret.json" leads outside without any ".." in its name, so
    // looking at the text of the path is not enough.
    std::filesystem::create_directory_symlink(files.Dir().parent_path(), files.Dir() / "scenes" / "up");

    EXPECT_EQ(folder.Resolve("scenes/Menu.json"), folder.Root() / "scenes" / "Menu.json");
    // "scenes/./Menu.json" would end at a real file inside the folder and is still refused: dot
    // parts are not accepted, wherever they lead.
    for (const char* bad : {"../secret.json", "scenes/../../secret.json", "/etc/passwd", "",
                            "scenes/./Menu.json", "scenes/up/secret.json"})
        EXPECT_TRUE(folder.Resolve(bad).empty()) << bad;
    EXPECT_TRUE(folder.HasScene("Menu"));
    // "Menu.json" fails because a scene is named without its extension.
    for (const char* bad : {"../secret", "up/secret", "", "Menu.json", "/Menu"})
        EXPECT_FALSE(folder.HasScene(bad)) << bad;

    Scene staging("x", Scene::Kind::Templates);
    std::vector<std::string> errors;
    EXPECT_FALSE(folder.BuildScene("../secret", staging, errors));
    EXPECT_EQ(folder.BuildTemplate("../secret", staging, errors), nullptr);
    std::string error;
    EXPECT_EQ(folder.Asset("../secret", error), nullptr);
    EXPECT_EQ(folder.PictureFor("../../secret", error), nullptr);
    // The ".." is refused here even though the path would not climb above the content folder.
    EXPECT_EQ(folder.PictureFor("pictures/../splash", error), nullptr);
    EXPECT_EQ(folder.ClipFor("/etc/shot", error), nullptr);
    // The good name works, which shows that the refusals above come from the names and not from
    // the picture.
    EXPECT_NE(folder.PictureFor("pictures/splash", error), nullptr);
}

TEST_F(ContentFolderTest, AFileThatIsALinkOutOfTheFolderIsRefusedAsSuch) {
    const std::filesystem::path outside = files.Dir().parent_path() / "outside";
    // Write joins the name to the content folder and creates missing directories, so this also
    // makes the "outside" directory that the stream below needs.
    files.WritePng("../outside/leak.png", 4, 4);
    files.WriteWav("../outside/leak.wav", 1, 8000, 10);
    std::ofstream(outside / "Leak.json") << R"({"objects": []})";
    for (const char* link : {"pictures/leak.png", "sounds/leak.wav"})
        std::filesystem::create_symlink(outside / std::filesystem::path(link).filename(), files.Dir() / link);
    // One scene-shaped file stands in for all three kinds. The template and asset lookups must
    // complain about the link, not about what the file holds.
    for (const char* folderName : {"scenes", "templates", "assets"})
        std::filesystem::create_symlink(outside / "Leak.json", files.Dir() / folderName / "Leak.json");
    // A directory with a picture's file name, for the last check of this test.
    std::filesystem::create_directories(files.Dir() / "pictures/folder.png");

    const std::string leads = " is a link that leads outside the content folder";
    std::string error;
    std::vector<std::string> unused;
    EXPECT_EQ(folder.PictureFor("leak", error), nullptr);
    EXPECT_EQ(error, "picture \"leak\": content/pictures/leak.png" + leads);
    // Asked for as "sounds/leak", the sound appears in the message under its bare name.
    EXPECT_EQ(folder.ClipFor("sounds/leak", error), nullptr);
    EXPECT_EQ(error, "sound \"leak\": content/sounds/leak.wav" + leads);
    EXPECT_EQ(folder.TemplateFor("Leak", error, unused), nullptr);
    EXPECT_EQ(error, "template \"Leak\": content/templates/Leak.json" + leads);
    EXPECT_EQ(folder.Asset("Leak", error), nullptr);
    EXPECT_EQ(error, "asset \"Leak\": content/assets/Leak.json" + leads);
    EXPECT_FALSE(folder.CheckSceneName("Leak", error));
    EXPECT_EQ(error, "scene \"Leak\": content/scenes/Leak.json" + leads);
    Scene staging("Leak", Scene::Kind::Templates);
    std::vector<std::string> errors;
    EXPECT_FALSE(folder.BuildScene("Leak", staging, errors));
    // BuildScene puts the file first and adds its error to a list, unlike the lookups above, which
    // name the kind and the item in a single string.
    EXPECT_EQ(JoinedLines(errors), "content/scenes/Leak.json:" + leads + "\n");
    EXPECT_EQ(folder.PictureFor("folder", error), nullptr);
    EXPECT_EQ(error, "picture \"folder\": content/pictures/folder.png is not a file");
}

// Loading stays linear in the length of an array and in the references into one object
// (see bench/ContentBench.cpp); this checks the result of the widest template the engine
// is meant to take. Every component refers to the one CtTarget, which comes last.
TEST_F(ContentFolderTest, ATemplateWithAHundredThousandComponentsAndChildrenLoads) {
    constexpr int kCount = 100000;
    std::string components, children;
    // Even components name the component they want and odd ones leave it to the field's type, so
    // both kinds of lookup run 50,000 times against the same object.
    for (int i = 0; i < kCount; ++i) {
        components +=
            i % 2
                ? R"({"type": "CtEverything", "targetComponent": {"object": "Wide"}},)"
                : R"({"type": "CtEverything", "targetComponent": {"object": "Wide", "component": "CtTarget"}},)";
        // Children take a comma in front of each but the first; components end in a comma, because
        // CtTarget still follows them.
        children += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + "\"}";
    }
    components += R"({"type": "CtTarget", "hp": 1})";
    files.Write("templates/Wide.json", R"({"root": {"name": "Wide", "components": [)" + components +
                                           "], \"children\": [" + children + "]}}");
    // The template is built straight into a local scene, which makes its error list available to
    // the assertion.
    Scene store("Templates", Scene::Kind::Templates);
    std::vector<std::string> errors;
    GameObject* root = folder.BuildTemplate("Wide", store, errors);
    ASSERT_NE(root, nullptr) << JoinedLines(errors);
    ASSERT_EQ(root->Components().size(), size_t(kCount + 1));
    const auto* target = root->GetComponent<CtTarget>();
    // Index 0 names its component, while 1 and 99999 do not. Components are taken by index because
    // GetComponent returns just one, and the cast holds since CtTarget sits at index 100000.
    for (int i : {0, 1, kCount - 1})
        EXPECT_EQ(static_cast<CtEverything*>(root->Components()[i].get())->targetComponent.Get(), target)
            << i;
    EXPECT_EQ(root->transform().childCount(), size_t(kCount));
    EXPECT_EQ(root->transform().GetChild(kCount - 1)->gameObject()->name, "c99999");
}

TEST_F(ContentFolderTest, OpenRefusesAMissingFolder) {
    // A fresh folder is used, as the fixture's own is already open.
    ContentFolder other;
    std::string error;
    EXPECT_FALSE(other.Open(files.Dir() / "nope", error));
    EXPECT_NE(error.find("nope"), std::string::npos);
}

TEST_F(ContentFolderTest, CheckAllPassesGoodContentAndTheRealFolder) {
    // CheckAll returns its complaints as lines; comparing the joined text with an empty one prints
    // them when the test fails.
    EXPECT_EQ(JoinedLines(folder.CheckAll()), "");
    // The throw-away check left nothing behind: the game's own loads still work.
    Scene staging("Arena", Scene::Kind::Templates);
    Build(staging);
    // Had the check left its own Bullet in the shared asset, this pointer would differ from the
    // engine's.
    EXPECT_EQ(Root(staging, "Hero")->GetComponent<CtEverything>()->catalogue->model.Get(),
              engine.Template("Bullet"));

    // The real content gets a ContentFolder of its own, which is not handed to the engine.
    ContentFolder real;
    std::string error;
    ASSERT_TRUE(real.Open(SNIPER_SOURCE_CONTENT, error)) << error;
    EXPECT_EQ(JoinedLines(real.CheckAll()), "");
}

}  // namespace
