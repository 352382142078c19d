#include "platform/services/LinkLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/engine/Log.h"

extern char** environ;

namespace {
constexpr const char* kOpener = "xdg-open";
}

std::vector<std::string> LinkLauncher::Arguments(const std::string& link) { return {kOpener, link}; }

std::filesystem::path LinkLauncher::FindOpener() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty or relative entry ("", ".", "bin") is looked up from the working folder:
        // never run a program from there.
        const std::filesystem::path folder(dir);
        if (!folder.is_absolute()) continue;
        std::filesystem::path candidate = folder / kOpener;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool LinkLauncher::Launch(const std::string& link) {
    std::filesystem::path program = FindOpener();
    if (program.empty()) {
        Log::Warning("Cannot open link '" + link + "': xdg-open is not installed.");
        return false;
    }
    std::vector<std::string> args = Arguments(link);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("Cannot open link '" + link + "': " + std::strerror(rc) + ".");
        return false;
    }
    // Reap the opener whenever it ends so it never lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
