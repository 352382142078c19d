/*
 * Counts reported enemy deaths up to an authored total and flags the one that reaches it, beside a
 * slow-motion switch and a store link.
 */
#include "gameplay/GamePlay.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(GamePlay)

const HandlerTable& GamePlay::Handlers() {
    static const HandlerTable table{
        {"OnDieEnemy", &GamePlay::OnDieEnemy},
        {"TimeHandler", &GamePlay::TimeHandler},
        {"RateYes", &GamePlay::RateYes},
    };
    return table;
}

void GamePlay::OnDieEnemy() {
    // Further deaths change nothing, so the flag stays set; a total of 0 counts none.
    if (enemyDeadCount >= totalenemies) return;
    enemyDeadCount += 1;
    Log::Info("Enemy Dead Count: " + std::to_string(enemyDeadCount));
    // With a total of 3, deaths 1 and 2 write false and death 3 writes true.
    ShootBullet::lastEnemy = enemyDeadCount == totalenemies;
}

void GamePlay::TimeHandler() { Time::SetTimeScale(kSlowMotionScale); }

void GamePlay::RateYes() { Services::OpenURL(StoreLinks::RatePage()); }
