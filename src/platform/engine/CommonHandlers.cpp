/*
 * Offers the shared handler that passes an authored number to Time::SetTimeScale as the global
 * time scale.
 */
#include "platform/engine/CommonHandlers.h"

#include "platform/engine/Time.h"

const HandlerTable& CommonHandlers::TimeScale() {
    static const HandlerTable part{
        {"TimeScaleHandler", HandlerArg::Number,
         [](Component&, const HandlerValue& v) { Time::SetTimeScale(v.number); }},
    };
    return part;
}
