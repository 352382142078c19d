#pragma once
#include <string>
#include <vector>

// Wall-clock frame times of a run, for the --stats report at exit.
class FrameStats {
public:
    FrameStats() { milliseconds_.reserve(1 << 16); }
    void Add(double milliseconds) { milliseconds_.push_back(milliseconds); }
    // "frames N: mean X ms, median X ms, p95 X ms, Y fps" (fps from the mean), or a note
    // that there were no frames.
    std::string Report() const;

private:
    std::vector<double> milliseconds_;
};
