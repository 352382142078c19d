#include "gameplay/GamePlay.h"

#include "platform/services/StoreLinks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(GamePlay)

bool GamePlay::CallHandler(std::string_view handler, const std::string&) {
    if (handler == "OnDieEnemy")
        OnDieEnemy();
    else if (handler == "TimeHandler")
        TimeHandler();
    else if (handler == "RateYes")
        RateYes();
    else
        return false;
    return true;
}

void GamePlay::OnDieEnemy() {
    if (enemyDeadCount >= totalenemies) return;
    enemyDeadCount += 1;
    Log::Info("Enemy Dead Count: " + std::to_string(enemyDeadCount));
    ShootBullet::lastEnemy = enemyDeadCount == totalenemies;
}

void GamePlay::TimeHandler() { Time::SetTimeScale(SlowMotionScale); }

void GamePlay::RateYes() { Services::OpenURL(StoreLinks::RatePage()); }
