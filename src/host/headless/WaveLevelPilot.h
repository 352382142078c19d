#pragma once
#include <string>

// The autoplay bot on its way to a stand-alone wave level, one press at a time, pressing
// what a player presses: back through the front end to the main menu, its WAVE LEVELS,
// the character selection's SELECT, then on the level list the level to play and PLAY.
// The level to play is the first one not yet won: the highest one open.
class WaveLevelPilot {
public:
    void Think(const std::string& scene);
    // What it waits for, for a message when it waits too long.
    const std::string& wants() const { return wants_; }

    // The highest open level of `count` ("Level0" is always open).
    static int NextLevel(int count);

private:
    void MainMenu();
    void LevelList();
    bool Press(const std::string& path);

    std::string wants_;
};
