/*
 * Formats a character's state change as one log line. On reads the switch from the current
 * engine's service; Write does not check it, so the caller tests On first, as ChangeState does.
 */
#include "ai/AITrace.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

bool AITrace::On() { return Engine::Get().Service<AITrace>().on; }

void AITrace::Write(const GameObject& character, const char* from, const char* to,
                    const std::string& reason) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", Time::timeAsDouble());
    std::string line = std::string("ai ") + time + " '" + character.name + "' #" +
                       std::to_string(character.InstanceId()) + " " + from + " -> " + to;
    if (!reason.empty()) line += " (" + reason + ")";
    Log::Info(line);
}
