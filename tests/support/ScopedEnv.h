/*
 * Overrides one environment variable for a scope by saving the old value, applying the new one and
 * applying the old one again at the end, with an empty optional standing for "not set".
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // Copied into a string, since setenv may invalidate getenv's pointer.
        if (const char* old = std::getenv(name)) previous = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Not copied: the name must outlive this object, as a literal does.
    const char* name;
    std::optional<std::string> previous;
};
