// Runs the crowd workload for a number of frames and prints what it did and how long its
// frames took:
//   crowd_workload [--characters N] [--frames F] [--skip-frames S] [--slowest K] [--hunters]
// The times of the first S frames (60 unless told) are left out of the median and p99:
// a larger S reports only the late phase, once the hunters have closed in. --slowest K
// lists the K slowest of those frames by number, to find what makes a spike.
// Instructions per character-frame: run under callgrind with F = 600 and F = 300, and
// divide the difference by 300 x N (the set-up cancels out).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../CrowdWorkload.h"
#include "platform/nav/NavMesh.h"

namespace {
constexpr int kDefaultUntimedFrames = 60;  // the first second: every character plans its first path

bool ReadCount(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}
}  // namespace

int main(int argc, char** argv) {
    int characters = 1000, frames = 600, untimed = kDefaultUntimedFrames, slowest = 0;
    auto kind = CrowdWorkload::Kind::Wanderers;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--hunters")) {
            kind = CrowdWorkload::Kind::Hunters;
        } else if (!std::strcmp(argv[i], "--characters") && hasValue && ReadCount(argv[i + 1], characters)) {
            ++i;
        } else if (!std::strcmp(argv[i], "--frames") && hasValue && ReadCount(argv[i + 1], frames)) {
            ++i;
        } else if (!std::strcmp(argv[i], "--skip-frames") && hasValue && ReadCount(argv[i + 1], untimed)) {
            ++i;
        } else if (!std::strcmp(argv[i], "--slowest") && hasValue && ReadCount(argv[i + 1], slowest)) {
            ++i;
        } else {
            std::fprintf(
                stderr,
                "crowd_workload: bad argument '%s'; use --characters N, --frames F, --skip-frames S, "
                "--slowest K (0 to 1000000), --hunters\n",
                argv[i]);
            return 2;
        }
    }
    CrowdWorkload w(characters, kind);
    std::vector<double> ms;
    ms.reserve(frames);
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        w.Step();
        const auto end = std::chrono::steady_clock::now();
        if (f >= untimed) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    const CrowdWorkload::Counters& c = w.counters();
    std::printf("%s characters %d\n", kind == CrowdWorkload::Kind::Hunters ? "hunting" : "wandering",
                w.characters());
    std::printf("frames %llu\n", static_cast<unsigned long long>(c.frames));
    if (w.kind() == CrowdWorkload::Kind::Wanderers)  // the hunters' AI keeps its own counts
        std::printf("rays %llu\nregistry queries %llu\nhostiles found %llu\npath requests %llu\n",
                    static_cast<unsigned long long>(c.rays), static_cast<unsigned long long>(c.queries),
                    static_cast<unsigned long long>(c.hostilesFound),
                    static_cast<unsigned long long>(c.pathRequests));
    std::printf("metres walked %.1f\n", c.metresWalked);
    std::printf("within 2 m of the player %d, within 5 m %d\n", w.Near(2), w.Near(5));
    std::printf("wall per frame median %.3f ms, p99 %.3f ms (frames after the first %d)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.99), untimed);
    std::printf("heap per character %.0f bytes\n", w.heapPerCharacter());
    std::vector<int> order(ms.size());
    for (size_t f = 0; f < ms.size(); ++f) order[f] = static_cast<int>(f);
    const size_t listed = std::min(order.size(), static_cast<size_t>(slowest));
    std::partial_sort(order.begin(), order.begin() + listed, order.end(),
                      [&](int a, int b) { return ms[a] > ms[b]; });
    for (size_t k = 0; k < listed; ++k)
        std::printf("slow frame %d: %.3f ms\n", order[k] + untimed, ms[order[k]]);
    std::printf("navigation polygons %d\n", NavMesh::Get().PolygonCount());
    return 0;
}
