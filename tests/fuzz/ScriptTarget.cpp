#include <string>

#include "fuzz/FuzzTargets.h"
#include "host/headless/Script.h"

// Any script text parses or names the bad line, in one line; every step points at a line.
void FuzzTargets::Script(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ::Script script;
    std::string error;
    if (!::Script::Parse(text, "fuzz.txt", script, error)) {
        FUZZ_CHECK(error.starts_with("script fuzz.txt:"));
        FUZZ_CHECK(error.find('\n') == std::string::npos);
        return;
    }
    for (const ::Script::Step& step : script.steps()) {
        FUZZ_CHECK(step.line >= 1);
        FUZZ_CHECK(!script.Where(step.line).empty());
    }
}
