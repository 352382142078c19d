#include "host/headless/AutoplayReport.h"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

std::string Format(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string Where(const AutoplayTry& t) {
    return Format("region %d group %d mission %d", t.region, t.group, t.mission);
}

std::string Bought(const std::vector<std::string>& purchases) {
    std::string out;
    for (const std::string& item : purchases) out += (out.empty() ? "; bought " : ", ") + item;
    return out;
}

}  // namespace

void AutoplayReport::Add(const AutoplayTry& t) {
    tries_.push_back(t);
    std::printf("%s\n", Line(t).c_str());
    std::fflush(stdout);
}

std::string AutoplayReport::Line(const AutoplayTry& t) {
    return "autoplay: " + Where(t) + " \"" + t.name + "\": " + (t.won ? "won" : "lost") +
           Format(
               " (try %d) in %.1f s; shots %d, hits %d, head shots %d, damage taken %.0f, coins +%d, spent "
               "%d",
               t.tries, t.gameSeconds, t.shots, t.hits, t.headShots, t.damageTaken, t.coinsEarned,
               t.coinsSpent) +
           (t.rifle.empty() ? "" : "; rifle " + t.rifle) + Bought(t.purchases);
}

std::string AutoplayReport::Summary(const Totals& totals) const {
    std::string out = "autoplay summary:\n";
    for (size_t i = 0; i < tries_.size(); ++i) {
        const AutoplayTry& t = tries_[i];
        const bool last = i + 1 == tries_.size() || tries_[i + 1].region != t.region ||
                          tries_[i + 1].group != t.group || tries_[i + 1].mission != t.mission;
        if (!last) continue;
        out += Format("  %-32s %-4s tries %d  %7.1f s\n", Where(t).c_str(), t.won ? "won" : "lost", t.tries,
                      t.gameSeconds);
    }
    const double speed = totals.wallSeconds > 0 ? totals.gameSeconds / totals.wallSeconds : 0;
    out += Format("  completed: %s; %.1f game s in %.1f wall s (%.1f game s per wall s); peak RSS %ld KiB",
                  totals.completed ? "yes" : "no", totals.gameSeconds, totals.wallSeconds, speed,
                  totals.peakRssKiB);
    return out;
}

std::string AutoplayReport::Json(const Totals& totals) const {
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    for (const AutoplayTry& t : tries_)
        missions.push_back({{"region", t.region},
                            {"group", t.group},
                            {"mission", t.mission},
                            {"result", t.won ? "won" : "lost"},
                            {"tries", t.tries},
                            {"gameSeconds", t.gameSeconds},
                            {"shots", t.shots},
                            {"hits", t.hits},
                            {"headShots", t.headShots},
                            {"damageTaken", t.damageTaken},
                            {"coinsEarned", t.coinsEarned},
                            {"coinsSpent", t.coinsSpent},
                            {"rifle", t.rifle},
                            {"purchases", t.purchases}});
    nlohmann::ordered_json root = {{"missions", missions},
                                   {"completed", totals.completed},
                                   {"wallSeconds", totals.wallSeconds},
                                   {"gameSeconds", totals.gameSeconds},
                                   {"peakRssKiB", totals.peakRssKiB}};
    return root.dump(2) + "\n";
}

bool AutoplayReport::Write(const std::filesystem::path& file, const Totals& totals,
                           std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Json(totals);
    out.close();
    if (out) return true;
    error = "--autoplay-report " + file.string() + ": cannot write the file";
    return false;
}

long AutoplayReport::PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}
