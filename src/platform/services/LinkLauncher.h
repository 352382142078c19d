#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Hands a link to the desktop's opener (xdg-open) as a single argument of a spawned
// process: never through a shell, so nothing in the link is interpreted.
class LinkLauncher {
public:
    // The argument vector of the opener for `link`: {"xdg-open", link}.
    static std::vector<std::string> Arguments(const std::string& link);
    // The opener's path found in the absolute entries of PATH, or empty when it is not there.
    static std::filesystem::path FindOpener();
    // Spawns the opener without waiting for it; false (with a warning) when it cannot run.
    static bool Launch(const std::string& link);
};
