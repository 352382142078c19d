/*
 * Collects the finished tries of an autoplay run and presents them as a printed line per try, a
 * closing summary and a JSON file. Add stores and prints each try as it ends; Summary and Json
 * later read the same list, together with the totals the caller passes in. A level index of 0 or
 * more marks a try as a wave level, anything below as a campaign mission, and the texts and the
 * JSON lists follow that split.
 */
#include "host/headless/AutoplayReport.h"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Cuts the text at 511 characters, which is why names and purchases of unknown length are joined
// on outside it.
std::string Format(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

bool SamePlace(const AutoplayTry& a, const AutoplayTry& b) {
    return a.level == b.level && a.region == b.region && a.group == b.group && a.mission == b.mission;
}

// Gives "; bought A, B" for two items and nothing for none, so that it can be appended as it is.
std::string Bought(const std::vector<std::string>& purchases) {
    std::string out;
    for (const std::string& item : purchases) out += (out.empty() ? "; bought " : ", ") + item;
    return out;
}

}  // namespace

std::string AutoplayReport::Where(const AutoplayTry& t) {
    if (t.level >= 0) return Format("level %d", t.level);
    return Format("region %d group %d mission %d", t.region, t.group, t.mission);
}

// A win is tested first, so the stalled mark only matters for a try that was not won.
const char* AutoplayReport::Result(const AutoplayTry& t) {
    if (t.won) return "won";
    return t.stalled ? "stalled" : "lost";
}

void AutoplayReport::Add(const AutoplayTry& t) {
    tries_.push_back(t);
    std::printf("%s\n", Line(t).c_str());
    // Flushed at once, so that progress shows during a long run even when the output goes to a
    // pipe.
    std::fflush(stdout);
}

std::string AutoplayReport::Line(const AutoplayTry& t) {
    return "autoplay: " + Where(t) + " \"" + t.name + "\": " + Result(t) +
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
        // Tries at one place follow each other, and only the last of such a row is printed. A
        // mission lost twice and then won gives one line, "won" with tries 3, and its seconds are
        // those of the third try alone.
        const bool last = i + 1 == tries_.size() || !SamePlace(tries_[i + 1], t);
        if (!last) continue;
        out +=
            Format("  %-32s %-7s tries %d  %7.1f s\n", Where(t).c_str(), Result(t), t.tries, t.gameSeconds);
    }
    // Guards the division when no wall time has passed; 600 game seconds in 20 wall seconds give
    // 30.
    const double speed = totals.wallSeconds > 0 ? totals.gameSeconds / totals.wallSeconds : 0;
    out += Format("  completed: %s; %.1f game s in %.1f wall s (%.1f game s per wall s); peak RSS %ld KiB",
                  totals.completed ? "yes" : "no", totals.gameSeconds, totals.wallSeconds, speed,
                  totals.peakRssKiB);
    return out;
}

// Unlike the summary, this lists each recorded try, lost ones included. The ordered JSON type
// keeps keys as inserted, so an entry starts with its place.
std::string AutoplayReport::Json(const Totals& totals) const {
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const AutoplayTry& t : tries_) {
        // A level is named by its list entry; a mission by its place in the campaign.
        nlohmann::ordered_json entry =
            t.level >= 0
                ? nlohmann::ordered_json{{"level", t.name}, {"index", t.level}}
                : nlohmann::ordered_json{{"region", t.region}, {"group", t.group}, {"mission", t.mission}};
        entry.update({{"result", Result(t)},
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
        (t.level >= 0 ? levels : missions).push_back(entry);
    }
    nlohmann::ordered_json root = {{"missions", missions},
                                   {"levels", levels},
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
    // Closing flushes the buffer, so the test below covers a failed open, write or flush alike. On
    // success `error` is left untouched.
    out.close();
    if (out) return true;
    error = "--autoplay-report " + file.string() + ": cannot write the file";
    return false;
}

long AutoplayReport::PeakRssKiB() {
    // Starts zeroed, so a failed call reports 0.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}
