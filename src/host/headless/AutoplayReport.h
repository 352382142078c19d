#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One try of one mission (or one stand-alone wave level) by the autoplay bot.
struct AutoplayTry {
    int region = 0, group = 0, mission = 0;  // campaign Ids
    std::string name;                        // the mission's header, or the level's name
    int level = -1;                          // the wave level's index; -1 for a campaign mission
    bool won = false;
    bool stalled = false;    // ended by the stall watch: nothing moved, neither won nor lost
    int tries = 1;           // this try's number for the mission, from 1
    double gameSeconds = 0;  // game time from the briefing's START to the result
    int shots = 0, hits = 0, headShots = 0;
    double damageTaken = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;                  // in the front end on the way to this try
    std::string rifle;                   // the rifle the mission handed over
    std::vector<std::string> purchases;  // bought on the way to this try, in order
};

// What the bot played: a line per try as it ends, a summary, and the JSON file of
// --autoplay-report (campaign tries under "missions", wave-level tries under "levels").
class AutoplayReport {
public:
    struct Totals {
        bool completed = false;  // every playable mission is completed
        double wallSeconds = 0;  // real time of the run
        double gameSeconds = 0;  // simulated time of the run (frames x step)
        long peakRssKiB = 0;
    };

    // Records the try and prints its line.
    void Add(const AutoplayTry& t);
    const std::vector<AutoplayTry>& tries() const { return tries_; }

    static std::string Line(const AutoplayTry& t);
    // "region r group g mission m", or "level n".
    static std::string Where(const AutoplayTry& t);
    // "won", "lost" or "stalled".
    static const char* Result(const AutoplayTry& t);
    // A table of every mission played (its last try) and the run's figures.
    std::string Summary(const Totals& totals) const;
    std::string Json(const Totals& totals) const;
    // Writes Json() to `file`; false with `error` naming the file when it cannot.
    bool Write(const std::filesystem::path& file, const Totals& totals, std::string& error) const;

    // The process's peak resident set so far.
    static long PeakRssKiB();

private:
    std::vector<AutoplayTry> tries_;
};
