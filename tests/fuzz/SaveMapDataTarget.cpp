#include <string>

#include "campaign/MapsData.h"
#include "campaign/MapsProgressReader.h"
#include "fuzz/FuzzTargets.h"
#include "platform/prefs/SavedJson.h"

namespace {

// Two regions of two groups of two missions, with flags that differ node to node, so a
// reader that moves, drops or invents a flag changes the progress text.
MapsData AuthoredTree() {
    MapsData tree;
    int n = 0;
    for (int r = 0; r < 2; ++r) {
        Maps& region = tree.maps.emplace_back();
        region.unlock = (++n % 2) != 0;
        region.Completed = (n % 3) == 0;
        for (int g = 0; g < 2; ++g) {
            MissionGroups& group = region.missionGroups.emplace_back();
            group.selected = (++n % 2) != 0;
            for (int m = 0; m < 2; ++m) {
                Missions& mission = group.missions.emplace_back();
                mission.Completed = (++n % 2) != 0;
                mission.unlock = (n % 3) != 0;
            }
        }
    }
    return tree;
}

size_t StoredRegions(const std::string& document) {
    const nlohmann::json doc = nlohmann::json::parse(document);
    auto it = doc.find("Maps");
    return it != doc.end() && it->is_array() ? it->size() : 0;
}

}  // namespace

// An unreadable text changes nothing; a readable one leaves the regions it does not store
// as authored, and what is read saves and reads back the same.
void FuzzTargets::SaveMapData(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MapsData authored = AuthoredTree();
    MapsData tree = AuthoredTree();
    const MapsProgressReader::Result result = MapsProgressReader::Read(text, tree);
    if (!result.readable) {
        FUZZ_CHECK(!result.error.empty());
        FUZZ_CHECK(tree.ProgressText() == authored.ProgressText());
        return;
    }
    for (size_t i = StoredRegions(result.document); i < tree.maps.size(); ++i) {
        FUZZ_CHECK(tree.maps[i].unlock == authored.maps[i].unlock);
        FUZZ_CHECK(tree.maps[i].Completed == authored.maps[i].Completed);
    }
    const std::string saved = tree.ProgressText();
    FUZZ_CHECK(SavedJson::Parse(saved, MapsProgressReader::kMaxDepth).problem == SavedJson::Problem::None);
    MapsData reread = AuthoredTree();
    FUZZ_CHECK(MapsProgressReader::Read(saved, reread).readable);
    FUZZ_CHECK(reread.ProgressText() == saved);
}
