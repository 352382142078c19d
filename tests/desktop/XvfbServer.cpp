/*
 * Starts an X server as a child process, learns its display number through a pipe, runs programs
 * against that display and stops the server at destruction. The constructor forks the server and
 * waits up to 15 seconds for the number. Execute then forks one child per call, gathers its output
 * through ReadUntil and turns its wait status into an exit code. server_ is positive while there
 * is a server to stop, which is what the destructor goes by.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
// The array points into `program` and `args` without copying, so both must outlive it. execv needs
// the closing null pointer to find the end.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Reads what `fd` delivers until it closes or `deadline` passes.
std::string ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, pid_t child, int& status,
                      bool& exited) {
    std::string out;
    char buffer[4096];
    exited = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop notice the child's exit and the deadline even
        // when nothing is printed.
        if (poll(&p, 1, 100) > 0) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) out.append(buffer, static_cast<size_t>(n));
        }
        // A match also reaps the child, so the caller must not wait for it again. Output written
        // just before the exit can still sit in the pipe, hence the last read to its end.
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
            break;
        }
    }
    return out;
}
}  // namespace

XvfbServer::XvfbServer() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        failure_ = "cannot make a pipe";
        return;
    }
    // The descriptor stays open across exec, so its number can be handed over as plain text.
    const std::string fdArg = std::to_string(pipeFds[1]);
    server_ = fork();
    if (server_ == 0) {
        close(pipeFds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the parent by fork.
        _exit(127);
    }
    // While the parent held this end open, a dead server would never show up as end of file.
    close(pipeFds[1]);
    if (server_ < 0) {
        close(pipeFds[0]);
        failure_ = "cannot fork";
        return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The digits may come in pieces: "9" and then "9\n" make "99", and the display ":99".
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_) {
                // The server is already reaped; clearing the pid keeps the destructor from
                // signalling a process that took over its number.
                server_ = -1;
                break;
            }
            continue;
        }
        char c[16];
        const ssize_t n = read(pipeFds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        failure_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    // kill with -1 would signal each process this user may signal.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
}

XvfbServer::Run XvfbServer::Execute(const std::string& program, const std::vector<std::string>& args,
                                    int timeoutSeconds) const {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        setenv("DISPLAY", display_.c_str(), 1);
        // Mesa and X keep allocations until exit; the game's own leaks are checked elsewhere.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv = Argv(program, args);
        execv(program.c_str(), argv.data());
        // A program that cannot be executed gives exit code 127, while a failed pipe or fork
        // leaves the default -1.
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    int status = 0;
    bool exited = false;
    run.output = ReadUntil(out[0], std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds),
                           child, status, exited);
    close(out[0]);
    if (!exited) {
        // What was printed before the timeout is kept, and exitCode stays -1.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        run.output += "\n(timed out)";
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
