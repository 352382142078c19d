#pragma once
#include "platform/engine/Component.h"

// A marker for authored preview objects; it carries no data and does nothing.
class Scaler : public Component {};
