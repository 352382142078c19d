#pragma once
#include "platform/engine/Component.h"
#include "platform/fps/ShotInfo.h"
#include "shooting/PlayerControlSwitch.h"

class PlayerCharacter;
class ShootBullet;

// Replays the mission's deciding shot: when a shot of the player kills a character and,
// with that death, the enemy tally reports no enemy left (ShootBullet::lastEnemy), the
// bullet camera flies that shot from the muzzle to where it downed its farthest character. Deaths that are
// not the player's shots (explosions, scripted kills) never start it, and it plays once a mission. While the
// bullet flies, and while its camera stays on the falling target after it, the player's input and the scope's
// "Zoom" are off, so nothing the player presses acts on the frozen game or the kill; both come back when the
// camera hands the view back.
class FinalShotCamera : public Component {
public:
    Ref<PlayerCharacter> player;    // authored: whose shots are watched
    Ref<ShootBullet> bulletCamera;  // authored; the scene's most recent one when not set

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool flying() const { return flying_; }

private:
    void OnShot(const ShotInfo& shot);
    void StartFlight(const ShotInfo& shot);
    void EndFlight();
    ShootBullet* FlightCamera() const;

    bool played_ = false;
    bool flying_ = false;
    PlayerControlSwitch controls_;  // off over the flight
};
