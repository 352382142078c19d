#pragma once
#include <string>
#include <vector>

// Wall-clock frame times of a run, for the --stats report at exit: over the whole run and
// per scene, so a level's frames are not mixed with the menu's.
class FrameStats {
public:
    FrameStats() { all_.reserve(1 << 16); }
    void Add(double milliseconds, const std::string& scene);
    // "frame times over N frames: mean X ms, median X ms, p95 X ms, Y fps" (fps from the
    // mean), then one such line per scene in the order they were first drawn; or a note
    // that there were no frames.
    std::string Report() const;

private:
    struct Scene {
        std::string name;
        std::vector<double> milliseconds;
    };
    static std::string Line(const std::vector<double>& milliseconds);

    std::vector<double> all_;
    std::vector<Scene> scenes_;
    size_t current_ = 0;  // the scene of the last frame added
};
