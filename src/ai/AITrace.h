#pragma once
#include <string>

#include "platform/engine/EngineService.h"

class GameObject;

// The characters' state trace of one engine (the command line's --trace-ai). While it is
// on, each change of a character's state is one line through the log sink, like the
// routine trace: `ai 241.5 'Rifleman2' #33408 patrol -> shoot (saw the player at 62 m)`
// is game time, object (quoted, with its instance number), the two states and, where the
// character knows it, what caused the change.
class AITrace : public EngineService {
public:
    bool on = false;

    // The current engine's switch.
    static bool On();
    static void Write(const GameObject& character, const char* from, const char* to,
                      const std::string& reason);
};
