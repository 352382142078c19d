#pragma once
#include <string>
#include <string_view>

class Component;

// Reads the index arguments of click bindings ("3" or "0,2"). A text that does not read
// is refused with a warning naming the component and handler; the handler then does nothing.
class IndexArgument {
public:
    static bool One(const std::string& argument, int& out, const Component& who, std::string_view handler);
    static bool Pair(const std::string& argument, int& first, int& second, const Component& who,
                     std::string_view handler);

private:
    static bool Parse(std::string_view text, int& out);
    static void Refuse(const std::string& argument, const Component& who, std::string_view handler,
                       const char* expected);
};
