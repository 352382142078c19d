#pragma once
#include "core/Singleton.h"

// A singleton with no behaviour of its own.
class EventMsgManager : public Singleton<EventMsgManager> {
public:
    void Dispose();
};
