#pragma once
#include <string>
#include <string_view>

class Component;

// Reads the authored arguments of click bindings: an index ("3"), a pair of indices
// ("0,2") or a number ("0.5"). A text that does not read is refused with a warning naming
// the component and handler; the handler then does nothing.
class HandlerArgument {
public:
    static bool Index(const std::string& argument, int& out, const Component& who, std::string_view handler);
    static bool IndexPair(const std::string& argument, int& first, int& second, const Component& who,
                          std::string_view handler);
    static bool Float(const std::string& argument, float& out, const Component& who,
                      std::string_view handler);

private:
    static bool Parse(std::string_view text, int& out);
    static void Refuse(const std::string& argument, const Component& who, std::string_view handler,
                       const char* expected);
};
