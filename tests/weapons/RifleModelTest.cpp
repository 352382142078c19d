/*
 * Checks the rifle models in the shipped catalogue, and then what the content check reports about
 * rifle templates built wrong on purpose. The first tests read the catalogue through the player
 * template's rifle component, spawn weapons from it, and compare the parts' positions with the
 * mount points stored in the models. Attachments are fitted by writing the saved choice to the
 * preferences and having the customization component read it again. The last test works on a
 * temporary content folder instead: it writes small JSON templates over copied models, runs the
 * folder check, and searches the joined report for the expected lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/math/Math.h"
#include "platform/prefs/Preferences.h"
#include "support/ShippedContent.h"
#include "weapons/EquippedRifle.h"
#include "weapons/RifleModel.h"
#include "weapons/WeaponsAsset.h"
#include "weapons/mu_WeaponCustomization.h"

namespace {
namespace fs = std::filesystem;

// Gives null for a null object, for one without a renderer and for a renderer without a model, so
// a single null check on the result covers all three. The renderer keeps its hold on the model;
// the pointer returned is only borrowed.
const SkinnedModel* ModelOf(const GameObject* object) {
    const auto* renderer = object ? object->GetComponent<SkinnedMeshRenderer>() : nullptr;
    return renderer ? renderer->model.get() : nullptr;
}

// Turns a catalogue name into the spelling used in model names, so "HAWK" becomes "hawk". The cast
// to unsigned char is needed because std::tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Spawns weapons from the shipped content. The copy that Spawn returns stays in the engine until a
// test destroys it.
class RifleModelTest : public ShippedContent {
protected:
    // The weapon's model as the store previews it (parts placed on their mounts).
    GameObject* Spawn(const WeaponsList& weapon) {
        GameObject* copy = GameObject::Spawn(*weapon.weaponModel);
        // The step comes before the return so that callers measure positions after the engine has
        // run on the copy, not straight after spawning.
        engine.Step(Time::kFixedStep);
        return copy;
    }
};

// Every weapon the store sells is its own modelled rifle, with mount points, and every muzzle
// and sight it sells for it is a modelled part sitting on the right one; every skin is a
// texture and every sight brings its reticle.
TEST_F(RifleModelTest, EveryCatalogueWeaponAndAttachmentIsAModelPart) {
    // The catalogue the store and the mission read (through the player's template).
    const auto* equipper = engine.Template("Player")->GetComponentInChildren<EquippedRifle>(true);
    ASSERT_TRUE(equipper && equipper->weaponsAsset);
    // Borrowed from the player template's component, which outlives the loops below.
    const WeaponsAsset* catalogue = &*equipper->weaponsAsset;
    // A set drops repeats, so two weapons sharing one model would leave it smaller than the weapon
    // count compared at the end.
    std::set<std::string> models;
    int weapons = 0;
    for (const WeaponsData& category : catalogue->weaponsData)
        for (const WeaponsList& weapon : category.weaponsList) {
            ++weapons;
            SCOPED_TRACE(weapon.name);
            ASSERT_TRUE(weapon.weaponModel);
            GameObject* copy = Spawn(weapon);
            const Transform* body = copy->transform().Find("Body");
            ASSERT_NE(body, nullptr);
            const SkinnedModel* model = ModelOf(body->gameObject());
            ASSERT_NE(model, nullptr);
            // Ties the model to the catalogue name: a weapon called "HAWK" must use "rifles/hawk".
            // Renaming a weapon therefore means renaming its model as well.
            EXPECT_EQ(model->name, "rifles/" + Lower(weapon.name));
            models.insert(model->name);
            const auto* rifle = body->gameObject()->GetComponent<RifleModel>();
            ASSERT_NE(rifle, nullptr);
            Vec3 muzzle, sight;
            ASSERT_TRUE(RifleModel::MountPoint(*model, RifleModel::kMuzzleMount, muzzle));
            ASSERT_TRUE(RifleModel::MountPoint(*model, RifleModel::kSightMount, sight));
            // The models point along +x, so a larger x lies further towards the muzzle.
            EXPECT_GT(muzzle.x, sight.x) << "the muzzle is ahead of the sight";
            // Checks that a part has a model of the right family and sits on the given mount. The
            // mount is in the rifle model's own space, hence the comparison with the part's local
            // position. A failed ASSERT inside a lambda leaves only the lambda, so the loops carry
            // on with the next part.
            auto onMount = [&](const GameObject* part, Vec3 mount, const char* folder) {
                ASSERT_NE(part, nullptr);
                const SkinnedModel* partModel = ModelOf(part);
                ASSERT_NE(partModel, nullptr) << part->name;
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test: 0 means the name begins with the folder, npos that it
                // doesn't.
                EXPECT_EQ(partModel->name.rfind(folder, 0), 0u) << partModel->name;
                EXPECT_LT(Math::Distance(part->transform().localPosition(), mount), 1e-5f) << part->name;
            };
            for (const Ref<GameObject>& part : rifle->muzzles) {
                onMount(part.Get(), muzzle, "rifles/parts/muzzle_");
                Vec3 tip;
                EXPECT_TRUE(RifleModel::MountPoint(*ModelOf(part.Get()), RifleModel::kTipMount, tip));
                // The tip is measured from the part's own origin, which sits on the muzzle mount,
                // so a positive x puts the tip ahead of the barrel's end.
                EXPECT_GT(tip.x, 0.0f) << part->name;
            }
            ASSERT_TRUE(rifle->muzzlePoint);
            for (const Ref<GameObject>& part : rifle->sights)
                onMount(part.Get(), sight, "rifles/parts/sight_");
            // Its own sight and bare muzzle, on the same mounts, with the own sight's reticle.
            onMount(rifle->ownMuzzle.Get(), muzzle, "rifles/parts/own_muzzle_");
            onMount(rifle->ownSight.Get(), sight, "rifles/parts/own_");
            Vec3 ownTip;
            EXPECT_TRUE(
                RifleModel::MountPoint(*ModelOf(rifle->ownMuzzle.Get()), RifleModel::kTipMount, ownTip));
            ASSERT_TRUE(rifle->ownReticle);
            EXPECT_EQ(rifle->ownReticle->name.rfind("shooting/reticle_", 0), 0u);
            const auto* custom = copy->GetComponent<mu_WeaponCustomization>();
            // A rifle without the customization component must list no muzzles or sights, and the
            // option checks further down don't apply to it.
            if (!custom) {
                // Nothing sold for it: it carries its own sight and muzzle only.
                EXPECT_TRUE(rifle->muzzles.empty());
                EXPECT_TRUE(rifle->sights.empty());
                continue;
            }
            // The single renderer must be the one on Body, the same one whose model was checked
            // above.
            ASSERT_EQ(custom->modelRenderers.size(), 1u);
            EXPECT_EQ(custom->modelRenderers[0].Get(),
                      body->gameObject()->GetComponent<SkinnedMeshRenderer>());
            for (const Customizations& c : custom->weaponCustomization)
                for (const WeaponCustomizationDetail& option : c.weaponCustomizationDetail) {
                    SCOPED_TRACE(option.name);
                    // Muzzles and sights are checked as parts on their mounts; a texture has no
                    // place on the rifle, so only its name is checked.
                    switch (c.customizableType) {
                        case CustomizableType::Muzzle:
                            onMount(option.customizeObject.Get(), muzzle, "rifles/parts/muzzle_");
                            break;
                        case CustomizableType::Sight:
                            onMount(option.customizeObject.Get(), sight, "rifles/parts/sight_");
                            ASSERT_TRUE(option.reticle);
                            EXPECT_EQ(option.reticle->name.rfind("shooting/reticle_", 0), 0u);
                            break;
                        case CustomizableType::Texture:
                            ASSERT_TRUE(option.texture);
                            EXPECT_EQ(option.texture->name.rfind("rifles/skin_", 0), 0u);
                            break;
                    }
                }
            GameObject::Destroy(copy);
        }
    EXPECT_EQ(models.size(), static_cast<size_t>(weapons)) << "one model per weapon";
}

// A rifle with nothing fitted shows its own sight and bare muzzle, the rounds leaving at the
// bare muzzle's end; a fitted muzzle or sight (the store's saved choice, put on as the store
// and the mission do) takes the mount and hides the own part there, and unfitting brings it
// back. Every catalogue weapon, every muzzle and sight sold for it.
TEST_F(RifleModelTest, OwnSightAndMuzzleShowWhileNothingIsFittedAndMakeWayForAFittedPart) {
    const auto* equipper = engine.Template("Player")->GetComponentInChildren<EquippedRifle>(true);
    ASSERT_TRUE(equipper && equipper->weaponsAsset);
    // Takes the tip from the part's model space into world space, where it can be compared with
    // the muzzle point's world position.
    const auto tipOf = [](const GameObject* part) {
        Vec3 tip;
        EXPECT_TRUE(RifleModel::MountPoint(*ModelOf(part), RifleModel::kTipMount, tip)) << part->name;
        return part->transform().TransformPoint(tip);
    };
    // Counts the fittings actually tried, so that the test can't pass merely because the loops
    // found nothing to fit.
    int fitted = 0;
    for (const WeaponsData& category : equipper->weaponsAsset->weaponsData)
        for (const WeaponsList& weapon : category.weaponsList) {
            SCOPED_TRACE(weapon.name);
            GameObject* copy = Spawn(weapon);
            const auto* rifle = copy->GetComponentInChildren<RifleModel>(true);
            ASSERT_TRUE(rifle && rifle->ownMuzzle && rifle->ownSight && rifle->muzzlePoint);
            EXPECT_TRUE(rifle->ownMuzzle->activeSelf()) << "no muzzle at all with nothing fitted";
            EXPECT_TRUE(rifle->ownSight->activeSelf()) << "no sight at all with nothing fitted";
            EXPECT_LT(
                Math::Distance(rifle->muzzlePoint->transform().position(), tipOf(rifle->ownMuzzle.Get())),
                1e-4f);
            auto* custom = copy->GetComponent<mu_WeaponCustomization>();
            // The null test sits in the loop condition: a rifle with nothing to customize skips
            // the loop, having had only its own parts checked.
            for (size_t c = 0; custom && c < custom->weaponCustomization.size(); ++c) {
                const Customizations& kind = custom->weaponCustomization[c];
                // A skin takes no mount, so it has no own part to hide.
                if (kind.customizableType == CustomizableType::Texture) continue;
                const bool muzzle = kind.customizableType == CustomizableType::Muzzle;
                // With textures skipped, the kind is treated as either muzzle or sight. The own
                // part is the one that must give way; the other mount's own part must stay
                // visible, which shows that the two mounts don't affect each other.
                const GameObject* own = muzzle ? rifle->ownMuzzle.Get() : rifle->ownSight.Get();
                const GameObject* other = muzzle ? rifle->ownSight.Get() : rifle->ownMuzzle.Get();
                for (size_t o = 0; o < kind.weaponCustomizationDetail.size(); ++o) {
                    const GameObject* part = kind.weaponCustomizationDetail[o].customizeObject.Get();
                    SCOPED_TRACE(part->name);
                    // The key holds positions as well as ids: c is the kind's index in the
                    // customization list and o the option's index within that kind. Reordering
                    // either list changes which saved choice belongs to which part.
                    const std::string key = mu_WeaponCustomization::SelectedKey(
                        custom->weaponCatId, custom->weaponListId, kind.customizableType, static_cast<int>(c),
                        static_cast<int>(o));
                    Preferences::Store().SetInt(key, 1);
                    // Called after each write because it is what brings the model in line with the
                    // saved choice.
                    custom->ActivateCustomData();
                    ++fitted;
                    EXPECT_TRUE(part->activeSelf());
                    EXPECT_FALSE(own->activeSelf()) << "the own part shows under the fitted one";
                    EXPECT_TRUE(other->activeSelf()) << "the other mount lost its own part";
                    if (muzzle)
                        EXPECT_LT(Math::Distance(rifle->muzzlePoint->transform().position(), tipOf(part)),
                                  1e-4f);
                    // Clearing the choice tests the way back, and also leaves the mount free, so
                    // the next option is tried alone.
                    Preferences::Store().SetInt(key, 0);
                    custom->ActivateCustomData();
                    EXPECT_FALSE(part->activeSelf());
                    EXPECT_TRUE(own->activeSelf()) << "unfitted, the own part is not back";
                }
            }
            GameObject::Destroy(copy);
        }
    // Three muzzles and three sights make six fittings for a rifle, so 18 stands for three such
    // rifles. More may be added without touching this number.
    EXPECT_GE(fitted, 18) << "three muzzles and three sights on each customizable rifle";
}

// The sights the store sells each show their own reticle.
TEST_F(RifleModelTest, EachSightKindBringsItsOwnReticle) {
    auto hawk = engine.Template("Gun_Hawk");
    ASSERT_TRUE(hawk);
    const auto* custom = hawk->GetComponent<mu_WeaponCustomization>();
    ASSERT_NE(custom, nullptr);
    std::set<std::string> reticles;
    int sights = 0;
    for (const Customizations& c : custom->weaponCustomization)
        if (c.customizableType == CustomizableType::Sight)
            for (const WeaponCustomizationDetail& option : c.weaponCustomizationDetail) {
                // The sight is counted even when it has no reticle. A missing reticle therefore
                // fails the final comparison just as a shared one does: three sights with two
                // distinct names give 3 against 2.
                ++sights;
                if (option.reticle) reticles.insert(option.reticle->name);
            }
    EXPECT_GE(sights, 3);
    EXPECT_EQ(reticles.size(), static_cast<size_t>(sights));
}

// A content folder of its own: a rifle template over a model, to see what the check says.
class RifleContentCheck : public testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps runs apart, so one doesn't find or delete another's folder.
        std::random_device seed;
        root = fs::temp_directory_path() / ("rifle-check-" + std::to_string(seed()));
        dir = root / "content";
        // The folders must exist before anything is written, since opening a file for output
        // doesn't create its directory.
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "models" / "rifles" / "parts");
        fs::create_directories(dir / "scenes");
        // The smallest content around the templates: the boot scene named here is the empty scene
        // written next.
        Write("settings.json", R"({"bootScene": "S"})");
        Write("scenes/S.json", R"({"objects": []})");
        const fs::path shipped = fs::path(SNIPER_TEST_FIXTURES) / "../../content/models";
        fs::copy_file(shipped / "rifles" / "hawk.glb", dir / "models/rifles/hawk.glb");
        // A figure's model: a good model, but no rifle's mount points.
        fs::copy_file(shipped / "characters" / "walker.glb", dir / "models/rifles/bare.glb");
        // The scope serves as a good sight and, because its model has no tip, also as the faulty
        // muzzle in the test.
        fs::copy_file(shipped / "rifles" / "parts" / "sight_scope.glb",
                      dir / "models/rifles/parts/scope.glb");
        fs::copy_file(shipped / "rifles" / "parts" / "muzzle_brake.glb",
                      dir / "models/rifles/parts/brake.glb");
    }
    // Removes the whole root, not just the content folder inside it.
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a check reads it. An existing file of that name is replaced.
        std::ofstream(dir / relative, std::ios::binary | std::ios::trunc) << text;
    }
    // An empty model name gives a part with an empty component list: the object exists and can be
    // referred to, but has nothing to draw.
    static nlohmann::json Part(const char* name, const std::string& model) {
        nlohmann::json part = {{"name", name}, {"components", nlohmann::json::array()}};
        if (!model.empty()) part["components"].push_back({{"type", "SkinnedMeshRenderer"}, {"model", model}});
        return part;
    }
    // A rifle over `model` carrying one sight and one muzzle of those models ("": none).
    void Rifle(const std::string& name, const std::string& model, const std::string& sight,
               const std::string& muzzle) const {
        // The brace depth decides the JSON shape. The extra pair around the sight and muzzle
        // references makes each a list holding one object, while a single reference such as
        // ownMuzzle goes without it. References are paths from the template's root, such as
        // "Good/Sight".
        const nlohmann::json body = {{"name", "Body"},
                                     {"components",
                                      {{{"type", "SkinnedMeshRenderer"}, {"model", model}},
                                       {{"type", "RifleModel"},
                                        {"sights", {{{"object", name + "/Sight"}}}},
                                        {"muzzles", {{{"object", name + "/Muzzle"}}}}}}}};
        const nlohmann::json file = {
            {"root", {{"name", name}, {"children", {body, Part("Sight", sight), Part("Muzzle", muzzle)}}}}};
        Write("templates/" + name + ".json", file.dump());
    }
    // Joins the reported lines into one text, so a test can search it whatever their order and
    // print it all on failure.
    std::string Check() {
        ContentFolder folder;
        std::string error;
        EXPECT_TRUE(folder.Open(dir, error)) << error;
        std::string all;
        for (const std::string& line : folder.CheckAll()) all += line + "\n";
        return all;
    }

    // The content folder lies inside root: dir is what gets opened and written to, root what is
    // deleted.
    fs::path root, dir;
};

// Each faulty template breaks one thing and keeps the rest good, so its message can be traced to
// that cause. All are written before the single check, and the messages are matched word for word,
// so rewording one in the checker means changing it here too.
TEST_F(RifleContentCheck, RefusesARifleWithoutItsMountPointsAPartWithoutAModelOrAMuzzleWithoutItsTip) {
    const std::string scope = "rifles/parts/scope", brake = "rifles/parts/brake";
    Rifle("Good", "rifles/hawk", scope, brake);
    Rifle("Bare", "rifles/bare", scope, brake);
    Rifle("Bodiless", "rifles/hawk", "", brake);
    // The scope's model stands in the muzzle's place here: it loads as a model but has no tip.
    Rifle("Tipless", "rifles/hawk", scope, scope);
    // A rifle whose own bare muzzle is a model without a tip: its rounds would have nowhere to leave.
    const nlohmann::json ownTipless = {
        {"root",
         {{"name", "OwnTipless"},
          {"children",
           {{{"name", "Body"},
             {"components",
              {{{"type", "SkinnedMeshRenderer"}, {"model", "rifles/hawk"}},
               {{"type", "RifleModel"}, {"ownMuzzle", {{"object", "OwnTipless/OwnMuzzle"}}}}}}},
            Part("OwnMuzzle", scope)}}}}};
    Write("templates/OwnTipless.json", ownTipless.dump());
    const std::string all = Check();
    // The sound rifle is the control: its file name must not appear in the report at all, which
    // shows that the check doesn't complain about every rifle.
    EXPECT_EQ(all.find("Good.json"), std::string::npos) << all;
    const std::string bare = "templates/Bare.json: object \"Bare/Body\", component \"RifleModel\", field ";
    // The figure's model lacks both mounts, so one template must yield two messages, one for the
    // muzzles field and one for the sights field.
    for (const auto& [field, mount] : {std::pair{"muzzles", "muzzle"}, std::pair{"sights", "sight"}})
        EXPECT_NE(all.find(bare + "\"" + field + "\": the model \"rifles/bare\" (models/rifles/bare.glb) " +
                           "has no mount point \"" + mount + "\""),
                  std::string::npos)
            << all;
    EXPECT_NE(all.find("templates/Bodiless.json: object \"Bodiless/Body\", component \"RifleModel\", field "
                       "\"sights\": the part \"Sight\" has no SkinnedMeshRenderer with a model"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("templates/Tipless.json: object \"Tipless/Body\", component \"RifleModel\", field "
                       "\"muzzles\": the muzzle \"Muzzle\"'s model \"rifles/parts/scope\" has no mount point "
                       "\"tip\""),
              std::string::npos)
        << all;
    EXPECT_NE(
        all.find("templates/OwnTipless.json: object \"OwnTipless/Body\", component \"RifleModel\", field "
                 "\"ownMuzzle\": the muzzle \"OwnMuzzle\"'s model \"rifles/parts/scope\" has no mount "
                 "point \"tip\""),
        std::string::npos)
        << all;
}

}  // namespace
