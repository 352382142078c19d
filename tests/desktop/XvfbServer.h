#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A private Xvfb server for one test process. Xvfb picks a free display itself
// (-displayfd), so tests running side by side never collide. `display()` is empty when
// no server could start (Xvfb missing or failing): the caller skips.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

    struct Run {
        int exitCode = -1;   // -1 when it did not finish in time or could not start
        std::string output;  // stdout and stderr together
    };
    // Runs `program` with `args` on this display and waits up to `timeoutSeconds`.
    Run Execute(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds) const;

private:
    pid_t server_ = -1;
    std::string display_;
    std::string failure_;
};
