/*
 * Collects frame times and turns them into the text of the exit report. Each sample is stored
 * twice, in the list for the whole run and in its scene's list, and the statistics are worked out
 * only when the report is asked for.
 */
#include "host/headless/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

void FrameStats::Add(double milliseconds, const std::string& scene) {
    all_.push_back(milliseconds);
    // Consecutive frames mostly share a scene, so the names are searched only on a change. The
    // first test covers the very first frame, when the list is still empty.
    if (current_ >= scenes_.size() || scenes_[current_].name != scene) {
        const auto known =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == scene; });
        // Taken before push_back, which may invalidate the iterator. For a new scene it equals the
        // old size, the index the new entry is about to get.
        current_ = static_cast<size_t>(known - scenes_.begin());
        if (known == scenes_.end()) {
            scenes_.push_back({scene, {}});
            scenes_.back().milliseconds.reserve(1 << 14);
        }
    }
    scenes_[current_].milliseconds.push_back(milliseconds);
}

// Needs at least one sample, as it divides by the count; Report returns early on an empty run, and
// a scene is created together with its first sample. Sorts a copy, leaving the recorded order
// alone.
std::string FrameStats::Line(const std::vector<double>& milliseconds) {
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // With an even count this is the upper of the two middle values: index 2 of 4.
    const double median = sorted[sorted.size() / 2];
    // For 200 frames the index is 190, so nine samples lie above it.
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    char line[160];
    std::snprintf(line, sizeof line, "over %zu frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, %.1f fps",
                  sorted.size(), mean, median, p95, mean > 0 ? 1000.0 / mean : 0.0);
    return line;
}

std::string FrameStats::Report() const {
    if (all_.empty()) return "frame times: no frames were drawn";
    std::string out = "frame times " + Line(all_);
    for (const Scene& scene : scenes_) out += "\n  in " + scene.name + " " + Line(scene.milliseconds);
    return out;
}
