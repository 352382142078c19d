#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/StoreShopper.h"
#include "platform/engine/Ref.h"

class GameObject;
struct Characters;
class WeaponsAsset;
struct Missions;

// The autoplay bot on the front end ("Menu"), one decision at a time, pressing the same
// buttons a player presses: main menu Play; in the weapon store and the character
// selection what StoreShopper plans (a thrifty player's purchases); on the mission
// selection the first incomplete mission it may play, reached with the region, group and
// mission arrows, then Play.
class FrontEndPilot {
public:
    enum class Result {
        Busy,           // acted or waits for a screen
        NothingToPlay,  // every mission the campaign offers is completed
    };

    // `shop` false: a player who never buys, passing the store and the character selection by.
    explicit FrontEndPilot(bool shop = true) : shop_(shop) {}

    Result Think(float now);
    // What it waits for, for a message when it waits too long.
    const std::string& wants() const { return wants_; }
    // Whether the store has something the coins would buy now (known once the store was seen).
    bool WantsToShop() const;
    // What it bought since the last call, in order.
    std::vector<std::string> TakePurchases();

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
    bool Press(const std::string& path);

    bool shop_;
    std::deque<StoreShopper::Step> plan_;  // buttons still to press on the planned window
    std::vector<std::string> purchases_;
    std::shared_ptr<WeaponsAsset> catalogue_;  // the store's, kept for the character selection after it
    Ref<GameObject> plannedFor_;
    float stepSince_ = -1;  // when the plan's first button was first awaited
    std::string wants_;
};
