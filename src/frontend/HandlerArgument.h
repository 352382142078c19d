#pragma once
#include <string>
#include <string_view>

class Component;

// Reads the authored argument of a click binding. A value that does not read cleanly
// is refused with a warning naming the component, handler and text, and the handler
// then does nothing.
class HandlerArgument {
public:
    static bool ToFloat(const std::string& argument, float& out, const Component& who,
                        std::string_view handler);
};
