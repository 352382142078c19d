/*
 * Runs the customization panel for one weapon's preview model: it previews options on the model,
 * charges for them, and keeps ownership and equipping as integers in the preference store.
 * StartCustomization builds the header row and opens a category, which reloads its flags, builds
 * the option row and previews an option. The mu_Loadout view holds the shared widgets and the
 * camera move state that OnUpdate reads. A preview changes only the model; CloseCustomization puts
 * the equipped parts back from the selected flags. The weapon's two indices must be set before a
 * key is read or written, because they are part of it.
 */
#include "weapons/mu_WeaponCustomization.h"

#include <algorithm>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/StoreWallet.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/prefs/Preferences.h"
#include "weapons/ChildObjects.h"
#include "weapons/RifleModel.h"
#include "weapons/WeaponStore.h"
#include "weapons/mu_CustomizationButton.h"
#include "weapons/mu_CustomizationHeaderButton.h"

SNIPER_COMPONENT(mu_WeaponCustomization)

namespace {
// A camera move takes 0.6 / speed seconds.
constexpr float kMoveTime = 0.6f;

// The name becomes part of the saved keys, so renaming an entry would cut players off from what
// they have already bought.
std::string TypeName(CustomizableType type) {
    return EnumNames<CustomizableType>::names[static_cast<int>(type)];
}

// Joins the parts without separators: head Buy, weapon 1 and 2, category 0 and option 3 give
// Buy12, then the type's name, then 03. Stored choices are found only under this exact spelling,
// so the order and form of the parts must stay.
std::string Key(const char* head, int weaponCat, int weaponList, CustomizableType type, int category,
                int option) {
    return head + std::to_string(weaponCat) + std::to_string(weaponList) + TypeName(type) +
           std::to_string(category) + std::to_string(option);
}

int ReadInt(const std::string& key) { return Preferences::Store().GetInt(key); }
void WriteInt(const std::string& key, int value) { Preferences::Store().SetInt(key, value); }
}  // namespace

std::string mu_WeaponCustomization::BuyKey(int weaponCat, int weaponList, CustomizableType type, int category,
                                           int option) {
    return Key("Buy", weaponCat, weaponList, type, category, option);
}

std::string mu_WeaponCustomization::SelectedKey(int weaponCat, int weaponList, CustomizableType type,
                                                int category, int option) {
    return Key("Selected", weaponCat, weaponList, type, category, option);
}

// Adds this model's weapon indices and the category's type. The category indexes the vector
// unchecked, so callers must have tested its range.
std::string mu_WeaponCustomization::BuyKey(int category, int option) const {
    return BuyKey(weaponCatId, weaponListId, weaponCustomization[category].customizableType, category,
                  option);
}

std::string mu_WeaponCustomization::SelectedKey(int category, int option) const {
    return SelectedKey(weaponCatId, weaponListId, weaponCustomization[category].customizableType, category,
                       option);
}

void mu_WeaponCustomization::Fields(FieldVisitor& v) {
    v.Field("weaponCustomization", weaponCustomization);
    v.Field("modelRenderers", modelRenderers);
    v.Field("TargetPos", TargetPos);
    v.Field("weaponCatId", weaponCatId);
    v.Field("weaponListId", weaponListId);
}

void mu_WeaponCustomization::OnCreate() {
    Instance = this;
    mu_loadout = FindObjectOfType<mu_Loadout>();
}

// This pose is where the blend towards rest begins until RemoveCameraTarget records a newer one.
void mu_WeaponCustomization::OnStart() {
    if (!mu_loadout || !mu_loadout->Cam) return;
    StartPos = mu_loadout->Cam->transform().position();
    StartRot = mu_loadout->Cam->transform().rotation();
}

void mu_WeaponCustomization::OnUpdate() {
    if (!mu_loadout || !mu_loadout->Cam) return;
    mu_Loadout& view = *mu_loadout;
    Transform& cam = view.Cam->transform();
    // At speed 0.5, 0.3 seconds into a move give 0.3 * 0.5 / 0.6 = 0.25, and 1 is reached after
    // 1.2 seconds. The clamp then holds the camera at the end of the move.
    const float t = std::clamp((Time::time() - view.CamTargetTime) * view.speed / kMoveTime, 0.0f, 1.0f);
    if (view.CameraLerpForWeapon) {
        view.isDragWeapon = false;
        const bool open = currentCatId >= 0 && currentCatId < static_cast<int>(weaponCustomization.size());
        GameObject* target = open ? weaponCustomization[currentCatId].camTargetPos.Get() : nullptr;
        // A category without a camera target leaves the camera where it is.
        if (!target) return;
        // Blends from the camera's present pose rather than a recorded start, so changing category
        // in the middle of a move carries on without a jump.
        cam.SetPositionAndRotation(Math::Lerp(cam.position(), target->transform().position(), t),
                                   Math::Lerp(cam.rotation(), target->transform().rotation(), t));
    } else {
        view.isDragWeapon = true;
        // Here the start is fixed, so the fraction alone sets the position. The quaternion 1, 0,
        // 0, 0 means no rotation, the camera's rest pose.
        cam.SetPositionAndRotation(Math::Lerp(StartPos, TargetPos, t),
                                   Math::Lerp(StartRot, Quat(1, 0, 0, 0), t));
    }
}

const HandlerTable& mu_WeaponCustomization::Handlers() {
    static const HandlerTable table{
        {"CustomizationCategoryClick", &mu_WeaponCustomization::CustomizationCategoryClick},
        {"CustomizationListClick", &mu_WeaponCustomization::CustomizationListClick},
        {"BuyClick", &mu_WeaponCustomization::BuyClick},
        {"Equiped", &mu_WeaponCustomization::Equiped},
        {"UnEquiped", &mu_WeaponCustomization::UnEquiped},
        {"OnStart", &mu_WeaponCustomization::StartCustomization},
        {"CloseCustomization", &mu_WeaponCustomization::CloseCustomization},
        {"ActivateCustomData", &mu_WeaponCustomization::ActivateCustomData},
    };
    return table;
}

// The range check for the click handlers: null tells them to do nothing. The pointer leads into
// the option vector itself, so changes made through it are kept.
WeaponCustomizationDetail* mu_WeaponCustomization::Option(int catId, int listId) {
    if (catId < 0 || catId >= static_cast<int>(weaponCustomization.size())) return nullptr;
    auto& options = weaponCustomization[catId].weaponCustomizationDetail;
    if (listId < 0 || listId >= static_cast<int>(options.size())) return nullptr;
    return &options[listId];
}

// An option without a texture leaves the model's present skin in place.
void mu_WeaponCustomization::SetTexture(const WeaponCustomizationDetail& option) {
    for (const Ref<SkinnedMeshRenderer>& r : modelRenderers)
        if (r && option.texture) r->material.mainTexture = option.texture;
}

// Dresses the model from the stored choices without opening the panel. An attachment has its own
// object to show or hide, while all skins share the same renderers, so only an equipped skin is
// applied. With none equipped, the skin stays as it was.
void mu_WeaponCustomization::ActivateCustomData() {
    for (size_t c = 0; c < weaponCustomization.size(); ++c) {
        Customizations& category = weaponCustomization[c];
        for (size_t o = 0; o < category.weaponCustomizationDetail.size(); ++o) {
            WeaponCustomizationDetail& option = category.weaponCustomizationDetail[o];
            const bool equipped = ReadInt(SelectedKey(static_cast<int>(c), static_cast<int>(o))) == 1;
            // Known from here on, so closing the panel keeps choices of categories never opened.
            option.selected = equipped;
            if (category.customizableType == CustomizableType::Texture) {
                if (!equipped) continue;
                SetTexture(option);
                // Remembered so closing the panel puts this saved skin back, not option 0's.
                textureId_ = static_cast<int>(o);
            } else {
                ChildObjects::Show(option.customizeObject.Get(), equipped);
            }
        }
    }
    PartsChanged();
}

void mu_WeaponCustomization::StartCustomization() {
    if (!mu_loadout) return;
    mu_Loadout& view = *mu_loadout;
    // The header row is rebuilt on each opening; without this the old buttons would stay beside
    // the new ones.
    ChildObjects::DestroyAll(view.customizationHeaderParent.Get());
    customizationGameObj = ChildObjects::SpawnRow(
        view.customizationHeaderBtnTemplate, view.customizationHeaderParent.Get(), weaponCustomization.size(),
        [this](size_t j, GameObject& button) {
            ChildObjects::OnClick(button, this,
                                  [this, j] { CustomizationCategoryClick(static_cast<int>(j), 0); });
            if (auto* header = button.GetComponentInChildren<mu_CustomizationHeaderButton>(true)) {
                if (header->txtName) header->txtName->text = weaponCustomization[j].name;
                if (header->imgGun) header->imgGun->picture = weaponCustomization[j].customizationSprite;
                ChildObjects::Show(header->imgBorder.Get(), false);
            }
        });
    // Runs after the headers are spawned, because it moves the highlight among them. The current
    // category is kept between openings, so the panel reopens where it was left.
    CustomizationCategoryClick(currentCatId, 0);
    // These handlers read the current indices at the moment of the click, so previewing another
    // option needs no new binding.
    BindPanelButton(view.btnEquipCustomization, [this] { Equiped(currentCatId, currentListId); });
    BindPanelButton(view.btnUnEquipCustomization, [this] { UnEquiped(currentCatId, currentListId); });
    BindPanelButton(view.btnBuyCustomization, [this] { BuyClick(currentCatId, currentListId); });
    BindPanelButton(view.btnCloseCustomization, [this] { CloseCustomization(); });
}

void mu_WeaponCustomization::BindPanelButton(const Ref<GameObject>& button, std::function<void()> fn) {
    Button* click = ChildObjects::ButtonOf(button.Get());
    if (!click) return;
    // The buttons belong to the window, not to this model, and are bound on each opening. Without
    // clearing, one click could run several handlers.
    click->RemoveAllListeners();
    click->AddListener(this, std::move(fn));
}

void mu_WeaponCustomization::CustomizationCategoryClick(int catId, int listId) {
    if (!mu_loadout || catId < 0 || catId >= static_cast<int>(weaponCustomization.size())) return;
    mu_Loadout& view = *mu_loadout;
    view.CameraLerpForWeapon = true;
    // Restarts the move's clock; with an old start time the fraction would already be 1 and the
    // camera would snap to its target.
    view.CamTargetTime = Time::time();
    ChildObjects::DestroyAll(view.customizationDetailParent.Get());
    ChildObjects::Show(view.btnCloseCustomization.Get(), true);
    for (size_t j = 0; j < customizationGameObj.size(); ++j) {
        auto* header =
            customizationGameObj[j]
                ? customizationGameObj[j]->GetComponentInChildren<mu_CustomizationHeaderButton>(true)
                : nullptr;
        if (header) ChildObjects::Show(header->imgBorder.Get(), static_cast<int>(j) == catId);
    }
    auto& options = weaponCustomization[catId].weaponCustomizationDetail;
    // Must come before the row is spawned, since the buttons are filled from these flags. A stored
    // purchase comes back as unlock, while BuyClick sets buy for the running session.
    for (size_t x = 0; x < options.size(); ++x) {
        options[x].unlock = ReadInt(BuyKey(catId, static_cast<int>(x))) == 1;
        options[x].selected = ReadInt(SelectedKey(catId, static_cast<int>(x))) == 1;
    }
    customizationListGameObj = ChildObjects::SpawnRow(
        view.customizationDetailBtnTemplate, view.customizationDetailParent.Get(), options.size(),
        [this, &options, catId](size_t x, GameObject& button) {
            const WeaponCustomizationDetail& option = options[x];
            if (auto* b = button.GetComponentInChildren<mu_CustomizationButton>(true)) {
                ChildObjects::Show(b->imgBorder.Get(), false);
                b->UpdateData(option.unlock, option.selected, option.buy);
                if (b->imgGun) b->imgGun->picture = option.btnTexture;
            }
            ChildObjects::OnClick(button, this,
                                  [this, catId, x] { CustomizationListClick(catId, static_cast<int>(x)); });
        });
    // Previewing an option also sets the current category, by which OnUpdate picks the camera
    // target.
    CustomizationListClick(catId, listId);
}

// Previews an option without equipping it: neither its selected flag nor the store changes, so
// closing the panel can undo the preview.
void mu_WeaponCustomization::CustomizationListClick(int catIndex, int listIndex) {
    WeaponCustomizationDetail* option = Option(catIndex, listIndex);
    if (!option || !mu_loadout) return;
    mu_Loadout& view = *mu_loadout;
    currentCatId = catIndex;
    currentListId = listIndex;
    const bool skin = weaponCustomization[catIndex].customizableType == CustomizableType::Texture;
    auto& options = weaponCustomization[catIndex].weaponCustomizationDetail;
    for (size_t i = 0; i < options.size(); ++i) {
        // Attachments of one category exclude each other, so all are hidden before the chosen one
        // is shown below. Skins need no hiding, as the next texture simply replaces the last.
        if (!skin) ChildObjects::Show(options[i].customizeObject.Get(), false);
        if (auto* b = OptionButton(static_cast<int>(i)))
            if (auto* view_ = b->GetComponentInChildren<mu_CustomizationButton>(true))
                ChildObjects::Show(view_->imgBorder.Get(), false);
    }
    if (option->Owned()) {
        ChildObjects::Show(view.btnEquipCustomization.Get(), true);
        // An owned option that is already equipped passes false and offers unequip; one that is
        // not passes true and offers equip.
        EquipeButtonHandler(!option->selected);
    } else {
        ChildObjects::Show(view.btnEquipCustomization.Get(), false);
        ChildObjects::Show(view.btnUnEquipCustomization.Get(), false);
        ChildObjects::Show(view.btnBuyCustomization.Get(), true);
    }
    if (auto* b = OptionButton(listIndex))
        if (auto* view_ = b->GetComponentInChildren<mu_CustomizationButton>(true))
            ChildObjects::Show(view_->imgBorder.Get(), true);
    if (skin)
        SetTexture(*option);
    else
        ChildObjects::Show(option->customizeObject.Get(), true);
    PartsChanged();
}

void mu_WeaponCustomization::BuyClick(int catId, int listId) {
    WeaponCustomizationDetail* option = Option(catId, listId);
    // An owned option stops here, so a repeated click cannot charge twice.
    if (!option || option->Owned()) return;
    // Coins are tried first, and diamonds only when that payment returns false. Both calls get the
    // same number as the price.
    const bool paid = StoreWallet::Pay(FindObjectOfType<CoinManager>(), option->price) ||
                      StoreWallet::Pay(FindObjectOfType<DiamondManager>(), option->price);
    if (!paid) return;
    // Buying does not equip: the player is offered the equip button next, and the selected key
    // stays as it was.
    option->buy = true;
    WriteInt(BuyKey(catId, listId), 1);
    EquipeButtonHandler(true);
    RefreshButton(catId, listId);
}

void mu_WeaponCustomization::Equiped(int catId, int listId) {
    WeaponCustomizationDetail* chosen = Option(catId, listId);
    if (!chosen) return;
    EquipeButtonHandler(false);
    const bool skin = weaponCustomization[catId].customizableType == CustomizableType::Texture;
    auto& options = weaponCustomization[catId].weaponCustomizationDetail;
    // Clears the whole category first, so that at most one option stays equipped. With three
    // options and the last one chosen, the keys are written 0, 0, 0 and then the last becomes 1.
    for (size_t i = 0; i < options.size(); ++i) {
        options[i].selected = false;
        if (!skin) ChildObjects::Show(options[i].customizeObject.Get(), false);
        WriteInt(SelectedKey(catId, static_cast<int>(i)), 0);
        RefreshButton(catId, static_cast<int>(i));
    }
    chosen->selected = true;
    if (skin) {
        // Remembered so that CloseCustomization can put this skin back after others have been
        // previewed.
        textureId_ = listId;
        SetTexture(*chosen);
    } else {
        ChildObjects::Show(chosen->customizeObject.Get(), true);
    }
    WriteInt(SelectedKey(catId, listId), 1);
    RefreshButton(catId, listId);
    PartsChanged();
}

// Clears the flag and its key but leaves the model alone. An unequipped attachment therefore stays
// in view as a preview until CloseCustomization hides it.
void mu_WeaponCustomization::UnEquiped(int catId, int listId) {
    WeaponCustomizationDetail* option = Option(catId, listId);
    if (!option) return;
    EquipeButtonHandler(true);
    option->selected = false;
    WriteInt(SelectedKey(catId, listId), 0);
    if (weaponCustomization[catId].customizableType == CustomizableType::Texture) {
        textureId_ = 0;
        RefreshButton(catId, 0);
    } else {
        RefreshButton(catId, listId);
    }
}

void mu_WeaponCustomization::CloseCustomization() {
    if (WeaponStore* store = WeaponStore::Instance.Get()) store->OpenCustomizationPanel(false);
    if (mu_loadout) mu_loadout->CameraLerpForWeapon = false;
    RemoveCameraTarget();
    // Returns the model to what is equipped. This relies on the selected flags of every category,
    // including those not opened this time, which ActivateCustomData has loaded.
    for (Customizations& category : weaponCustomization) {
        auto& options = category.weaponCustomizationDetail;
        for (WeaponCustomizationDetail& option : options) {
            if (category.customizableType != CustomizableType::Texture) {
                ChildObjects::Show(option.customizeObject.Get(), option.selected);
            } else if (option.selected) {
                SetTexture(option);
            } else if (textureId_ >= 0 && textureId_ < static_cast<int>(options.size())) {
                // Reached for skins that are not equipped. If skin 1 of three is equipped and
                // remembered, each pass applies skin 1, whichever was previewed. After an unequip
                // the remembered index is 0, so the first skin is applied.
                SetTexture(options[textureId_]);
            }
        }
    }
    PartsChanged();
}

// Has to run after the attachments have been shown or hidden, so that the rifle is seated with its
// present parts. A model without a RifleModel needs nothing.
void mu_WeaponCustomization::PartsChanged() const {
    if (auto* rifle = gameObject()->GetComponentInChildren<RifleModel>(true)) rifle->Seat();
}

// Starts the way back from wherever the camera is now, so closing the panel in the middle of a
// move causes no jump. Pose and clock must be set together, because OnUpdate blends from one by
// the other.
void mu_WeaponCustomization::RemoveCameraTarget() {
    if (!mu_loadout || !mu_loadout->Cam) return;
    StartPos = mu_loadout->Cam->transform().position();
    StartRot = mu_loadout->Cam->transform().rotation();
    TargetPos = Vec3(0, 0, 0);
    mu_loadout->CamTargetTime = Time::time();
}

// Meant for owned options, as both cases hide the buy button. CustomizationListClick sets the
// three buttons itself for an option still to be bought.
void mu_WeaponCustomization::EquipeButtonHandler(bool val) {
    if (!mu_loadout) return;
    ChildObjects::Show(mu_loadout->btnEquipCustomization.Get(), val);
    ChildObjects::Show(mu_loadout->btnUnEquipCustomization.Get(), !val);
    ChildObjects::Show(mu_loadout->btnBuyCustomization.Get(), false);
}

// Call this before ActivateCustomData or opening the panel; otherwise the flags are read under
// another weapon's keys.
void mu_WeaponCustomization::SetWeaponData(int weaponCatId_, int weaponListId_) {
    weaponCatId = weaponCatId_;
    weaponListId = weaponListId_;
}

// Null also covers a row not spawned yet, so callers have to test the result.
GameObject* mu_WeaponCustomization::OptionButton(int listId) const {
    if (listId < 0 || listId >= static_cast<int>(customizationListGameObj.size())) return nullptr;
    return customizationListGameObj[listId].Get();
}

// The row holds the buttons of the open category only, so catId must be that category; with
// another one, its flags would be drawn on the wrong button.
void mu_WeaponCustomization::RefreshButton(int catId, int listId) {
    const WeaponCustomizationDetail* option = Option(catId, listId);
    GameObject* button = OptionButton(listId);
    auto* view = button ? button->GetComponentInChildren<mu_CustomizationButton>(true) : nullptr;
    if (option && view) view->UpdateData(option->unlock, option->selected, option->buy);
}
