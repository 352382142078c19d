/*
 * Sums up the recorded frame times in one line of text, working on a sorted copy so the record
 * keeps its order.
 */
#include "host/desktop/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

std::string FrameStats::Report() const {
    if (milliseconds_.empty()) return "frame times: no frames were drawn";
    std::vector<double> sorted = milliseconds_;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    const double median = sorted[sorted.size() / 2];
    // With 20 frames the median is entry 10, the upper of the middle two, and this is entry 19,
    // the slowest.
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame times over %zu frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, %.1f fps",
                  sorted.size(), mean, median, p95, mean > 0 ? 1000.0 / mean : 0.0);
    return line;
}
