/*
 * Parses a whole string as a finite float and writes the output only on success, so the caller's
 * value survives a refusal.
 */
#include "frontend/HandlerArgument.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

bool HandlerArgument::ToFloat(const std::string& argument, float& out, const Component& who,
                              std::string_view handler) {
    float value = 0;
    const char* end = argument.data() + argument.size();
    auto [at, ec] = std::from_chars(argument.data(), end, value);
    // from_chars stops at the first character it cannot use, so comparing with end refuses "1.5x"
    // or a trailing space. It also accepts "inf" and "nan", which isfinite turns away.
    if (!argument.empty() && ec == std::errc() && at == end && std::isfinite(value)) {
        out = value;
        return true;
    }
    Log::Warning(std::string(who.TypeName()) + " on '" + who.gameObject()->name + "': handler " +
                 std::string(handler) + " needs a number as its argument, found \"" + argument + "\".");
    return false;
}
