/*
 * Numbers service types 0, 1, 2 and on, across all engines.
 */
#include "platform/engine/EngineService.h"

size_t EngineService::NextSlot() {
    static size_t next = 0;
    return next++;
}
