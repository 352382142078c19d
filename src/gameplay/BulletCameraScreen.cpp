#include "gameplay/BulletCameraScreen.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(BulletCameraScreen)

namespace {
// Only the manager there is: a mission without ads gets none for hiding a banner.
BannerView* TopBanner() {
    AdMobManager* ads = AdMobManager::Live();
    return ads ? ads->bannerView1.get() : nullptr;
}
}  // namespace

void BulletCameraScreen::Fields(FieldVisitor& v) { v.Field("overlays", overlays); }

// Told at once, so the first frame of the flight is drawn without them.
void BulletCameraScreen::OnStart() {
    ShootBullet* camera = ShootBullet::ins.Get();
    if (!camera) return;
    camera->flightStarted.Add(this, [this] { Hide(); });
    camera->viewHandedBack.Add(this, [this] {
        if (hiding_) Restore();
    });
}

// A scene change over the flight leaves no banner hidden for the next scene.
void BulletCameraScreen::OnDestroy() {
    if (hiding_) Restore();
}

void BulletCameraScreen::Hide() {
    if (hiding_) return;  // a new flight over the last one's fall: the first hiding holds
    hiding_ = true;
    hidden_.clear();
    for (const Ref<GameObject>& overlay : overlays)
        if (overlay && overlay->activeSelf()) {
            overlay->SetActive(false);
            hidden_.push_back(overlay);
        }
    BannerView* banner = TopBanner();
    bannerHidden_ = banner && banner->visible();
    if (bannerHidden_) banner->Hide();
}

// Only what it hid comes back; an overlay the game has shown meanwhile stays as it is.
void BulletCameraScreen::Restore() {
    hiding_ = false;
    for (const Ref<GameObject>& overlay : hidden_)
        if (overlay) overlay->SetActive(true);
    hidden_.clear();
    if (BannerView* banner = bannerHidden_ ? TopBanner() : nullptr) banner->Show();
    bannerHidden_ = false;
}
