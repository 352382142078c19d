#pragma once
#include <cmath>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/NpcGrid.h"

class CharacterDamage;
class PlayerWalker;

// The scene's list of live characters and their shared target choice. Lives on the
// object named "NPC Manager"; characters add themselves before their first frame and the
// damage component removes them at death.
class NpcRegistry : public Component {
public:
    static constexpr const char* kObjectName = "NPC Manager";

    // A registered character; reads null once its component is gone.
    struct Entry {
        Ref<Component> component;
        NpcBrain* brain = nullptr;
        NpcBrain* Get() const { return component ? brain : nullptr; }
    };

    std::vector<Entry> Npcs;
    // The player object (carrying the walker); when not set it is looked for in the scene
    // (hidden objects too: the player may wait hidden for the mission to start), at most
    // once a second until found.
    Ref<GameObject> playerObj;
    // Every character death, after the character's own death event. The wave director
    // hooks this.
    Signal<CharacterDamage&> npcDied;

    void Fields(FieldVisitor& v) override { v.Field("playerObj", playerObj); }
    void OnStart() override;

    // The registry on the object named "NPC Manager", or null.
    static NpcRegistry* Find();
    // Whether characters of `faction` attack characters of `other`.
    static bool Attacks(int faction, int other);

    void Add(NpcBrain& npc);
    void Remove(const NpcBrain& npc);
    bool Contains(const NpcBrain& npc) const;

    // Chooses a target for `ai` at `position` within `range`: the nearest character of a
    // faction it attacks, or the player when nearer and noticed (crouching and lying
    // prone shrink the notice range unless the character heard the player), or the
    // player always for a hunter. Writes the choice into `ai`; changes nothing when
    // there is none. Characters are found where they stood at the first choice of the
    // frame (or after the list last changed): the search looks only near `position`.
    void FindClosestTarget(GameObject* npcObj, NpcBrain& ai, Vec3 position, float range, int faction);

private:
    PlayerWalker* Walker();
    // Below this many characters a walk of the list costs less than bucketing them.
    static constexpr size_t kGridFrom = 32;
    // Takes where the characters stand, and buckets them (when there are enough), once a
    // frame and whenever the list has changed.
    void SyncGrid();
    NpcBrain* ClosestCharacter(GameObject* npcObj, const NpcBrain& ai, Vec3 position, float range,
                               int faction, float& distance) const;

    Ref<PlayerWalker> walker_;
    float nextPlayerSearch_ = -INFINITY;  // game time
    NpcGrid grid_;
    std::vector<Vec3> positions_;  // where each listed character stood at SyncGrid
    uint64_t gridFrame_ = ~0ull;
    size_t gridCount_ = 0;
    bool gridDirty_ = true;
};
