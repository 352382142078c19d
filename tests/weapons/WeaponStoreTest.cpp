/*
 * Checks the store itself: browsing categories, previewing, buying, equipping and loading the
 * saved flags. The first tests build a window over the fixture's catalogue, click through it and
 * compare the labels, buttons, asset flags, balances and saved text. The UnreadableSaveTest group
 * swaps in a preference store on disk, because damaged save text is copied to a file beside it
 * before anything writes over it. Stored flags are read while the window opens, so a test sets the
 * saved text before OpenStore.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "StoreFixture.h"
#include "frontend/ScreenManager.h"
#include "weapons/WeaponsSaveText.h"

namespace {

class WeaponStoreTest : public StoreFixture {};

TEST_F(WeaponStoreTest, OpensOnTheCategoriesWithOneButtonEach) {
    OpenStore(Catalogue());
    Frame();
    EXPECT_TRUE(loadout->winWeaponsCategory->activeSelf());
    EXPECT_FALSE(loadout->winWeaponList->activeSelf());
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponCategory);
    // "Empty" gets a button like the others. The count is asserted because the next line indexes
    // into the children.
    ASSERT_EQ(loadout->weaponCatParent->transform().childCount(), 3u);
    EXPECT_EQ(CategoryButton(1)->GetComponent<mu_WeaponCatButton>()->txtweaponCatName->text, "Snipers");
}

TEST_F(WeaponStoreTest, CategoryClickListsItsWeaponsAndPreviewsTheEquippedOne) {
    auto asset = Catalogue();
    // Marks the last sniper as worn, so a list that simply opened on weapon 0 would fail the
    // checks on the preview.
    asset->weaponsData[1].weaponsList[2].selected = true;
    asset->weaponsData[1].weaponsList[2].buy = true;
    OpenStore(asset);
    Frame();
    CategoryButton(1)->GetComponent<Button>()->Click();
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponSelection);
    EXPECT_FALSE(loadout->winWeaponsCategory->activeSelf());
    EXPECT_EQ(store->currentListId, 2);
    EXPECT_EQ(GlobalValue::CurrentWeaponCat(), 1);
    EXPECT_EQ(GlobalValue::CurrentWeaponList(), 2);
    EXPECT_EQ(loadout->txtWeaponNameInWeaponScreen->text, "Snipers 2");
    EXPECT_EQ(loadout->txtWeaponPrice->text, "900");
    EXPECT_EQ(loadout->txtWeaponPriceCash->text, "9000");
    EXPECT_EQ(loadout->DamageSlider->text, "2.5");
    EXPECT_EQ(loadout->ReloadTimeSlider->text, "2.5");
    EXPECT_TRUE(ListButton(2)->imgBorder->activeSelf());
    EXPECT_FALSE(ListButton(0)->imgBorder->activeSelf());
    // Weapon 0 is not bought and shows its lock. The previewed weapon is owned and worn, so the
    // "equipped" marker takes the place of the buy button.
    EXPECT_TRUE(ListButton(0)->imgLock->activeSelf());
    EXPECT_TRUE(loadout->btnEquiped->activeSelf());
    EXPECT_FALSE(loadout->btnBuy->activeSelf());
}

TEST_F(WeaponStoreTest, StatisticsShowEveryDigitTheyNeedAndNoMore) {
    // The text must carry no padding zeros (100, not 100.0), no float noise (0.1) and no exponent
    // or lost digits at larger sizes (1234.567, 2000000).
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2.5"}, {100, "100"}, {0.1f, "0.1"}, {0, "0"}, {1234.567f, "1234.567"}, {2000000, "2000000"},
    };
    auto asset = Catalogue();
    OpenStore(asset);
    Frame();
    // Refers into the asset that the store also holds, so each new value is picked up by the next
    // GetSpecifications without reopening anything.
    WeaponsList& weapon = asset->weaponsData[0].weaponsList[0];
    for (const auto& [value, shown] : cases) {
        weapon.Damage = weapon.ReloadTime = value;
        store->GetSpecifications(0, 0);
        EXPECT_EQ(loadout->DamageSlider->text, shown) << value;
        EXPECT_EQ(loadout->ReloadTimeSlider->text, shown) << value;
    }
}

TEST_F(WeaponStoreTest, EmptyCategoryClickDoesNothing) {
    OpenStore(Catalogue());
    Frame();
    // Opens "Rifles" first so that there are two list buttons and a current category to lose. The
    // screen and the panel are then put back by hand to the categories, the only place where the
    // empty one can be clicked.
    store->WeaponCategoryClick(0, 0);
    ScreenManager::Instance()->screens = Screens::WeaponCategory;
    loadout->CanvasHandler(true);
    CategoryButton(2)->GetComponent<Button>()->Click();
    Frame();
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponCategory);
    EXPECT_TRUE(loadout->winWeaponsCategory->activeSelf());
    EXPECT_EQ(store->weaponListGameObj.size(), 2u);  // the last category's buttons stay
    EXPECT_EQ(store->currentCatId, 0);
}

// `withGold` picks the button that is clicked, and thereby the currency charged. The other balance
// must come out unchanged, however large it is.
struct BuyCase {
    const char* name;
    bool withGold;
    int32_t coins, diamonds;
    bool bought;
    int32_t coinsAfter, diamondsAfter;
};

TEST_F(WeaponStoreTest, BuyChargesThePriceInTheChosenCurrencyOrChangesNothing) {
    // The weapon is Snipers 1, priced 300 in either currency: 500 coins leave 200, and 350
    // diamonds leave 50. A balance of 299 is refused even with 5000 of the other currency, so one
    // never stands in for the other.
    const BuyCase cases[] = {
        {"coins, exactly enough", false, 300, 0, true, 0, 0},
        {"coins, more than enough", false, 500, 900, true, 200, 900},
        {"diamonds", true, 1000, 350, true, 1000, 50},
        {"too few coins", false, 299, 5000, false, 299, 5000},
        {"too few diamonds", true, 5000, 10, false, 5000, 10},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the windows, counters and saved totals of the cases
        // apart.
        Engine caseEngine;
        auto asset = Catalogue();
        // The reset writes a first save, and the copy taken next is what a refused purchase is
        // compared with.
        asset->ResetData();
        const std::string savedBefore = GlobalValue::SaveWeaponsData();
        CoinManager* coins = Coins(c.coins);
        DiamondManager* diamonds = Diamonds(c.diamonds);
        OpenStore(asset);
        Frame();
        store->WeaponCategoryClick(1, 0);
        ListButton(1)->gameObject()->GetComponent<Button>()->Click();
        EXPECT_TRUE(loadout->btnBuy->activeSelf());
        ClickTarget(c.withGold ? loadout->btnBuyWithGold : loadout->btnBuy)->Click();
        // Refers to the weapon inside the shared asset, which the purchase changes in place.
        const WeaponsList& weapon = asset->weaponsData[1].weaponsList[1];
        EXPECT_EQ(weapon.buy, c.bought);
        EXPECT_FALSE(weapon.selected);  // buying does not equip
        EXPECT_EQ(coins->Coin(), c.coinsAfter);
        EXPECT_EQ(GlobalValue::TotalCash(), c.coinsAfter);
        EXPECT_EQ(diamonds->Diamond(), c.diamondsAfter);
        EXPECT_EQ(GlobalValue::TotalGold(), c.diamondsAfter);
        EXPECT_EQ(loadout->btnEquipe->activeSelf(), c.bought);
        EXPECT_EQ(loadout->btnBuy->activeSelf(), !c.bought);
        EXPECT_EQ(ListButton(1)->imgLock->activeSelf(), !c.bought);
        if (!c.bought) {
            // A refusal must not write at all, or must at least write the very same text.
            EXPECT_EQ(GlobalValue::SaveWeaponsData(), savedBefore);
        }
    }
}

TEST_F(WeaponStoreTest, EquipLeavesExactlyOneSelectedAndSavesIt) {
    auto asset = Catalogue();
    // The reset leaves the first rifle equipped, so equipping a sniper has an earlier choice to
    // clear in another category.
    asset->ResetData();
    Coins(1000);
    OpenStore(asset);
    Frame();
    store->WeaponCategoryClick(1, 0);
    // Weapon 2 costs 900, which the 1000 coins cover. It has to be bought before the equip click,
    // since the reset left it unowned.
    store->WeaponListClick(1, 2);
    ClickTarget(loadout->btnBuy)->Click();
    ClickTarget(loadout->btnEquipe)->Click();
    EXPECT_TRUE(loadout->btnEquiped->activeSelf());
    EXPECT_EQ(GlobalValue::CurrentWeaponCat(), 1);
    EXPECT_EQ(GlobalValue::CurrentWeaponList(), 2);
    // Counts over all categories, because a check on the new weapon alone would miss a rifle that
    // is still marked.
    int selected = 0;
    for (const WeaponsData& c : asset->weaponsData)
        for (const WeaponsList& w : c.weaponsList) selected += w.selected;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(ListButton(2)->imgSelected->activeSelf());

    std::string why;
    // Parses the saved text instead of looking at the asset again, so the flags are known to have
    // reached the save and not only memory.
    auto saved = WeaponsSaveText::Read(GlobalValue::SaveWeaponsData(), why);
    ASSERT_TRUE(saved);
    EXPECT_FALSE((*saved)[0].selected);
    EXPECT_FALSE((*saved)[0].weapons[0].selected);
    // Giving up the equipped place does not give up ownership: the rifle stays bought.
    EXPECT_TRUE((*saved)[0].weapons[0].buy);
    EXPECT_TRUE((*saved)[1].selected);
    EXPECT_TRUE((*saved)[1].weapons[2].selected && (*saved)[1].weapons[2].buy);
}

TEST_F(WeaponStoreTest, StoredFlagsAreReadWhenTheStoreOpensAndTheLastSelectedWins) {
    auto asset = Catalogue();
    // Both Rifles 0 and Snipers 1 are stored as selected, and the later one, 1/1, becomes current.
    // An empty flag text reads as false, while "True" and "yes" read as true.
    GlobalValue::SetSaveWeaponsData(
        "{\"Weapons\":[ {\"selected\":\"false\", \"WeaponsList\":[ {\"unlock\":\"true\", \"buy\":\"\", "
        "\"selected\":\"true\"} ]}, {\"selected\":\"True\", \"WeaponsList\":[ {}, {\"buy\":\"yes\", "
        "\"selected\":\"true\"} ]} ]}");
    asset->weaponsData[1].weaponsList[2].buy = true;  // beyond the stored array: kept as in memory
    OpenStore(asset);
    // No Frame call comes before this, so the flags must have been read during OpenStore itself.
    EXPECT_EQ(store->currentCatId, 1);
    EXPECT_EQ(store->currentListId, 1);
    EXPECT_TRUE(asset->weaponsData[0].weaponsList[0].unlock);
    EXPECT_FALSE(asset->weaponsData[0].weaponsList[0].buy);
    EXPECT_TRUE(asset->weaponsData[1].weaponsList[1].buy);
    EXPECT_TRUE(asset->weaponsData[1].weaponsList[2].buy);
}

TEST_F(WeaponStoreTest, StoredEntriesBeyondTheCatalogueAreIgnored) {
    auto asset = Catalogue();
    asset->ResetData();
    const char* extraWeapon = "{\"unlock\":\"true\", \"buy\":\"true\", \"selected\":\"true\"}";
    // "Rifles" is given three stored weapons for its two, and a fourth category follows the
    // catalogue's three. Both extras are marked selected; if they counted, the last-selected rule
    // would move the current weapon away from 0/0 to a slot that does not exist.
    GlobalValue::SetSaveWeaponsData(std::string("{\"Weapons\":[ {\"selected\":\"true\", \"WeaponsList\":[ ") +
                                    extraWeapon + ", {}, " + extraWeapon +
                                    " ]}, {}, {}, {\"selected\":\"true\", " + "\"WeaponsList\":[ " +
                                    extraWeapon + " ]} ]}");
    OpenStore(asset);
    EXPECT_EQ(store->currentCatId, 0);
    EXPECT_EQ(store->currentListId, 0);
    // The asset must not grow to make room for the extra entries.
    EXPECT_EQ(asset->weaponsData.size(), 3u);
    EXPECT_EQ(asset->weaponsData[0].weaponsList.size(), 2u);
    EXPECT_TRUE(asset->weaponsData[0].weaponsList[0].selected);
}

class UnreadableSaveTest : public StoreFixture {
protected:
    // Puts preferences on disk for the length of a test. The directory name includes the test's
    // name, so the tests of this group do not share files, and whatever an earlier run left there
    // is removed before the store is opened on it.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("weapons-unreadable-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        disk.emplace(PreferenceStore::Open(dir));
        Preferences::Install(&*disk);
    }
    void TearDown() override {
        // Preferences holds a plain pointer to `disk`, so it is withdrawn before that member is
        // destroyed. The files are deleted after that.
        Preferences::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Lists the copies set aside, recognised by the start of their file name; prefs.json and
    // anything else in the directory are passed over.
    std::vector<std::filesystem::path> KeptFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("SaveWeaponsData.unreadable-", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    std::filesystem::path dir;
    std::optional<PreferenceStore> disk;
};

TEST_F(UnreadableSaveTest, BrokenTextKeepsTheAuthoredFlagsAndIsKeptAsideOnce) {
    // Cut off in the middle of a value, so no flag in it can be used and the catalogue's own flags
    // have to stand.
    const std::string broken = "{\"Weapons\":[ {\"selected\":\"tr";
    GlobalValue::SetSaveWeaponsData(broken);
    auto asset = Catalogue();
    asset->weaponsData[0].weaponsList[1].unlock = true;  // authored
    Coins(1000);
    OpenStore(asset);
    Frame();
    EXPECT_TRUE(asset->weaponsData[0].weaponsList[1].unlock);
    EXPECT_FALSE(asset->weaponsData[0].weaponsList[0].buy);
    // One warning for one damaged text: reading it must not report it again on later frames or
    // lookups.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("\"SaveWeaponsData\" cannot be read (not valid JSON)"), std::string::npos);
    auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].parent_path(), dir);  // beside prefs.json
    std::ifstream in(kept[0]);
    // The copy must match the damaged text byte for byte, so that nothing in it is lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);

    // The first save writes over it; the text is already kept, so no second copy.
    store->WeaponCategoryClick(0, 1);
    ClickTarget(loadout->btnEquipe)->Click();
    // Proves that a save really took place; without it the unchanged file count below would show
    // nothing.
    EXPECT_NE(GlobalValue::SaveWeaponsData(), broken);
    EXPECT_EQ(KeptFiles().size(), 1u);
}

TEST_F(UnreadableSaveTest, ASpoiltFlagIsKeptAsideAndTheOthersRead) {
    // Valid JSON with two spoilt flags in the second weapon: "unlock" is given twice and "buy" is
    // a number too large to hold. Only those are affected: the first "unlock" counts, "buy" reads
    // as false, and the first weapon's flags are read as usual.
    const std::string text =
        "{\"Weapons\":[ {\"selected\":\"true\", \"WeaponsList\":[ {\"unlock\":\"true\", \"buy\":\"true\"}, "
        "{\"unlock\":\"true\", \"unlock\":\"false\", \"buy\":1e309} ]} ]}";
    GlobalValue::SetSaveWeaponsData(text);
    auto asset = Catalogue();
    OpenStore(asset);
    Frame();
    EXPECT_TRUE(asset->weaponsData[0].weaponsList[0].buy);
    EXPECT_TRUE(asset->weaponsData[0].weaponsList[1].unlock) << "the first of a flag given twice";
    EXPECT_FALSE(asset->weaponsData[0].weaponsList[1].buy);
    ASSERT_EQ(KeptFiles().size(), 1u);
    // Both problems are named in the same warning, and the text is kept once, not once per flag.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("\"Weapons\" [0] \"WeaponsList\" [1] \"buy\" = 1e309"), std::string::npos)
        << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("\"unlock\" appears twice"), std::string::npos) << log.warnings[0];
}

TEST_F(UnreadableSaveTest, SaveOverAnUnreadableTextKeepsItFirst) {
    GlobalValue::SetSaveWeaponsData("not json");
    auto asset = Catalogue();
    // Nothing has read the saved text yet at this point, so the write itself has to notice that
    // the old text is unreadable and keep it before replacing it.
    asset->ResetData();  // as the first-run reset does, without opening the store
    ASSERT_EQ(KeptFiles().size(), 1u);
    EXPECT_EQ(log.warnings.size(), 1u);
}

}  // namespace
