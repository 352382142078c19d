#pragma once
#include <string>
#include <vector>

#include "host/headless/LaunchOptions.h"

// Parses sniper's command line. Bad flags and values end the program with exit code 2
// and a one-line message naming the flag and the value.
class CommandLine {
public:
    struct Result {
        LaunchOptions options;
        // Set when the program should end now: 0 after --help / --version, 2 on an error.
        std::optional<int> exitCode;
        // Help or version text for stdout, or the error line for stderr.
        std::string output;
    };

    // args excludes the program name.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, char** argv);
};
