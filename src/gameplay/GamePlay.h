#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// A mission-wide tally of enemy deaths against an authored total: the death that makes up
// the total tells the bullet camera it is filming the last enemy. Also the scene's
// slow-motion switch and a rate-the-game link. OnDieEnemy and TimeHandler are bound by
// the scene (a death event, a trigger), not called by code.
class GamePlay : public Component {
public:
    static constexpr float kSlowMotionScale = 0.02f;

    static inline Ref<GamePlay> Instance;  // the most recently created
    static inline int32_t enemyDeadCount = 0;

    int32_t totalenemies = 0;

    void Fields(FieldVisitor& v) override { v.Field("totalenemies", totalenemies); }
    void OnCreate() override { Instance = this; }
    void OnStart() override { enemyDeadCount = 0; }
    static const HandlerTable& Handlers();

    void OnDieEnemy();
    // Slow motion; nothing here sets the time scale back.
    void TimeHandler();
    // Opens the game's store page.
    void RateYes();
};
