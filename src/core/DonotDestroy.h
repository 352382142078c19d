#pragma once
#include "platform/engine/Component.h"

// Keeps its scene object (made a root if needed) across scene loads, from its first frame.
class DonotDestroy : public Component {
public:
    void OnStart() override;
};
