#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

class GameObject;
struct Characters;
struct Missions;

// The autoplay bot on the front end ("Menu"), one decision at a time, pressing the same
// buttons a player presses: main menu Play; in the weapon store the best affordable rifle
// (bought and equipped); in the character selection the best affordable character
// (bought and chosen); on the mission selection the first incomplete mission it may
// play, reached with the region, group and mission arrows, then Play.
// Characters come first: the store spends only what the best character the coins reach
// would leave over.
class FrontEndPilot {
public:
    enum class Result {
        Busy,           // acted or waits for a screen
        NothingToPlay,  // every mission the campaign offers is completed
    };

    Result Think(float now);
    // What it waits for, for a message when it waits too long.
    const std::string& wants() const { return wants_; }

private:
    void FollowPlan(GameObject* window, float now);
    void PlanStore(GameObject* window);
    void PlanCharacters(GameObject* window);
    Result MissionSelection();
    // The first mission not completed whose Play the campaign rules allow; null when none.
    static const Missions* NextMission(int& region, int& group);
    // The characters as the character selection shows them: its open window, else the
    // window the store leads to.
    static const std::vector<Characters>* CharacterList();
    // The hardest-hitting character owned or affordable with `coins`; `cost` is what
    // buying it takes (0 when owned).
    static int BestCharacter(const std::vector<Characters>& list, int coins, int& cost);
    bool Press(const std::string& path);

    std::deque<std::string> plan_;  // buttons still to press on the planned window
    Ref<GameObject> plannedFor_;
    float stepSince_ = -1;  // when the plan's first button was first awaited
    std::string wants_;
};
