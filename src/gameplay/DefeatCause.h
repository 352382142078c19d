#pragma once
#include <string>

class Component;
class GameObject;
class PlayerCharacter;

// What brought the player down, told by the last hit he took: zombies that reached him or
// gunmen's fire. The defeat panel and window say it in place of a line that fits no
// mission.
class DefeatCause {
public:
    enum class Kind { Unknown, Zombies, Gunfire };

    // Listens to the player's hits for as long as `owner` lives.
    void Watch(PlayerCharacter* player, Component* owner);
    // Takes one hit's attacker into account (null: none known).
    void Hit(const GameObject* attacker);
    Kind kind() const { return kind_; }
    // One line for the defeat panel: "The zombies reached your post." and the like.
    std::string Line() const { return LineFor(kind_); }
    static std::string LineFor(Kind kind);

private:
    Kind kind_ = Kind::Unknown;
};
