#pragma once
#include "platform/engine/HandlerTable.h"

// Handler table parts that many component types offer alike. A type's table names the
// parts it offers before its own entries:
//   static const HandlerTable table({CommonHandlers::Dispose<MapManager>()}, {...own...});
class CommonHandlers {
public:
    // "TimeScaleHandler"(number): sets the global time scale; a hook for authors.
    static const HandlerTable& TimeScale();

    // "Dispose": the window's own `Dispose()`. What closing does stays each window's
    // (a result window restores time and hides the banners, the settings window may
    // already be going), so only the name and the binding are shared.
    template <class T>
    static const HandlerTable& Dispose() {
        static const HandlerTable part{{"Dispose", &T::Dispose}};
        return part;
    }
};
