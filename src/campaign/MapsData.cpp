/*
 * Finds campaign records by position, turns their flags into the save text, sets up the first-run
 * state and carries wins forward to later regions. Lookups go down the tree a level at a time, and
 * a null at one level ends the search. FollowCompletions and ResetData change the flags in memory
 * only, so SaveGame has to run afterwards for the change to be stored.
 */
#include "campaign/MapsData.h"

#include "core/GlobalValue.h"
#include "platform/content/AssetRegistry.h"
#include "platform/engine/Log.h"

SNIPER_ASSET(MapsData)

namespace {
const char* Flag(bool b) { return b ? "\"true\"" : "\"false\""; }

// Leaves the object open: the caller adds its nested array, if it has one, and then the closing
// brace.
void AppendFlags(std::string& out, bool unlock, bool selected, bool completed) {
    out += "{\"unlock\":";
    out += Flag(unlock);
    out += ", \"selected\":";
    out += Flag(selected);
    out += ", \"Completed\":";
    out += Flag(completed);
}

// Writes "[ a, b ]" (or "[  ]") with `each` appending one element.
template <class T, class Fn>
void AppendArray(std::string& out, const std::vector<T>& items, Fn each) {
    out += "[ ";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        each(items[i]);
    }
    out += " ]";
}

// A region opens with its first group and that group's first mission.
void Open(Maps& region) {
    // The region is unlocked even when it has no group to open with it. The selected flags are
    // left alone; ResetData sets those itself.
    region.unlock = true;
    if (region.missionGroups.empty()) return;
    MissionGroups& group = region.missionGroups.front();
    group.unlock = true;
    if (!group.missions.empty()) group.missions.front().unlock = true;
}

template <class T>
T* At(std::vector<T>& items, int32_t id) {
    // With three items, ids 0 to 2 give a record, while -1 and 3 give null.
    return id >= 0 && static_cast<size_t>(id) < items.size() ? &items[static_cast<size_t>(id)] : nullptr;
}
}  // namespace

Maps* MapsData::Region(int32_t region) { return At(maps, region); }

MissionGroups* MapsData::Group(int32_t region, int32_t group) {
    Maps* m = Region(region);
    return m ? At(m->missionGroups, group) : nullptr;
}

Missions* MapsData::Mission(int32_t region, int32_t group, int32_t mission) {
    MissionGroups* g = Group(region, group);
    return g ? At(g->missions, mission) : nullptr;
}

std::string MapsData::ProgressText() const {
    std::string out = "{\"Maps\":";
    AppendArray(out, maps, [&](const Maps& m) {
        AppendFlags(out, m.unlock, m.selected, m.Completed);
        out += ", \"MissionGroups\":";
        AppendArray(out, m.missionGroups, [&](const MissionGroups& g) {
            AppendFlags(out, g.unlock, g.selected, g.Completed);
            out += ", \"Missions\":";
            AppendArray(out, g.missions, [&](const Missions& mission) {
                AppendFlags(out, mission.unlock, mission.selected, mission.Completed);
                out += "}";
            });
            out += "}";
        });
        out += "}";
    });
    out += "}";
    return out;
}

void MapsData::SaveGame() const {
    const std::string text = ProgressText();
    Log::Detail(text);
    GlobalValue::SetSaveMapData(text);
}

void MapsData::ResetData() {
    for (size_t i = 0; i < maps.size(); ++i) {
        Maps& m = maps[i];
        // Ids are rewritten from the positions, so that Region, Group and Mission find this same
        // record by its Id whatever was loaded.
        m.Id = static_cast<int32_t>(i);
        m.unlock = m.selected = false;
        for (size_t j = 0; j < m.missionGroups.size(); ++j) {
            MissionGroups& g = m.missionGroups[j];
            g.Id = static_cast<int32_t>(j);
            g.unlock = g.selected = false;
            for (size_t k = 0; k < g.missions.size(); ++k) {
                Missions& mission = g.missions[k];
                mission.Id = static_cast<int32_t>(k);
                mission.unlock = mission.selected = mission.Completed = false;
            }
        }
    }
    if (maps.empty()) return;
    Maps& first = maps.front();
    Open(first);
    first.selected = true;
    if (first.missionGroups.empty()) return;
    MissionGroups& group = first.missionGroups.front();
    group.selected = true;
    if (!group.missions.empty()) group.missions.front().selected = true;
}

const Missions* MapsData::Opener(int32_t region) const {
    if (region <= 0 || static_cast<size_t>(region) >= maps.size()) return nullptr;
    // Region 2 looks at region 1's groups. The walk goes backwards to pass over empty groups at
    // the end: with groups of 3, 2 and 0 missions, the opener is the second mission of the middle
    // group.
    const std::vector<MissionGroups>& groups = maps[static_cast<size_t>(region) - 1].missionGroups;
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        if (!g->missions.empty()) return &g->missions.back();
    return nullptr;
}

std::vector<const Maps*> MapsData::FollowCompletions() {
    for (Maps& m : maps)
        for (MissionGroups& g : m.missionGroups)
            if (!g.missions.empty() && g.missions.back().Completed) g.Completed = true;
    std::vector<const Maps*> opened;
    // Starts at 1 because region 0 has no opener; ResetData opens it.
    for (size_t i = 1; i < maps.size(); ++i) {
        const Missions* opener = Opener(static_cast<int32_t>(i));
        // Skipping regions already unlocked means each opening is reported once: a second call
        // with no new win returns an empty list.
        if (maps[i].unlock || !opener || !opener->Completed) continue;
        Open(maps[i]);
        // The pointer aims into the maps vector, so it holds only while that vector is not
        // resized.
        opened.push_back(&maps[i]);
    }
    return opened;
}
