#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The sniper binary run as a child process, for tests of the command line's behaviour.
struct SniperProcess {
    int exitCode = -1;
    std::string output;  // stdout and stderr

    static SniperProcess Run(const std::string& args) {
        std::string command = std::string("'") + SNIPER_BINARY + "' " + args + " 2>&1";
        SniperProcess p;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return p;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) p.output.append(buffer, n);
        int status = pclose(pipe);
        p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return p;
    }
};
