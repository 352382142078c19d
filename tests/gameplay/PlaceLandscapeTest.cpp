/*
 * Checks the shipped levels against a table of places: which landmark and landscape belong to each
 * mission group, and that the landscape stays outside the ground where play happens. The first
 * test covers each level of each group by name. The second measures the landscape itself, but only
 * on level 0, since the first already ties the group's other levels to a landscape of the same
 * name. Colours are gathered over all places and compared at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scenery.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "support/ShippedContent.h"

namespace {

// Each mission group is a place: its landmark stands in every level's layout, and every
// level shows the place's own landscape around it.
struct Place {
    // The number in the template's name, as in MissionGroup3.
    int group;
    // Name of a child looked up under the level's Layout, so it must match the object exactly.
    const char* landmark;
    // Compared with the name of the landscape that the level's Scenery refers to.
    const char* landscape;
};
// Both tests loop over this table and the colour counts use its size, so a new place needs only a
// row here.
const Place kPlaces[] = {{0, "Silo", "FarmLandscape"},
                         {1, "Water Tower Tank", "TownshipLandscape"},
                         {2, "Conveyor Tower", "QuarryLandscape"},
                         {3, "Crane Mast", "HarbourLandscape"},
                         {4, "Cooling Tower", "RefineryLandscape"}};
constexpr int kLevelsPerGroup = 5;

class PlaceLandscapeTest : public ShippedContent {
protected:
    // Levels count from 0, so Level(2, 3) looks up "Levels/Level 3" in MissionGroup2. A missing
    // template gives null, which callers must check before use.
    Transform* Level(int group, int level) {
        GameObject* root = engine.Template("MissionGroup" + std::to_string(group));
        if (!root) return nullptr;
        return root->transform().Find("Levels/Level " + std::to_string(level));
    }
};

TEST_F(PlaceLandscapeTest, EveryLevelHasItsPlacesLandmarkAndLandscape) {
    for (const Place& place : kPlaces)
        for (int k = 0; k < kLevelsPerGroup; ++k) {
            SCOPED_TRACE(std::string(place.landscape) + " level " + std::to_string(k));
            Transform* level = Level(place.group, k);
            ASSERT_NE(level, nullptr);
            // A missing landmark is recorded without stopping, so the scenery is still checked;
            // the ASSERTs guard pointers used further down.
            EXPECT_NE(level->Find(std::string("Layout/") + place.landmark), nullptr)
                << "no " << place.landmark;
            Transform* scenery = level->Find("Scenery");
            ASSERT_NE(scenery, nullptr);
            const Scenery* shown = scenery->gameObject()->GetComponent<Scenery>();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->landscape);
            EXPECT_EQ(shown->landscape.name, place.landscape);
        }
}

// The landscape lies beyond the play area: flat on and inside the level's ground, with
// hills, trees and props, no prop standing on the ground enemies walk, and nothing that
// collides. Each place has its own sky and ground colours.
TEST_F(PlaceLandscapeTest, EveryLandscapeSurroundsThePlayAreaWithoutEnteringIt) {
    // Equal colours collapse into one entry, so five places with one repeated colour leave four.
    std::set<std::tuple<float, float, float>> horizons, grounds;
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.landscape);
        Transform* level = Level(place.group, 0);
        ASSERT_NE(level, nullptr);
        Transform* ground = level->Find("Layout/Ground");
        ASSERT_NE(ground, nullptr);
        const Vec3 centre = ground->position(), size = ground->localScale();
        // The ground's scale is taken as its full width and depth: a centre at x = 10 with size 40
        // spans -10 to 30. In these Vec2 corners y holds the world's z.
        const Vec2 lo(centre.x - size.x / 2, centre.z - size.z / 2),
            hi(centre.x + size.x / 2, centre.z + size.z / 2);
        const Landscape& land = *level->Find("Scenery")->gameObject()->GetComponent<Scenery>()->landscape;
        const Landscape::Terrain& t = land.terrain;
        ASSERT_FALSE(t.empty());
        // The flat area must cover the whole ground, give or take 0.01 for rounding.
        EXPECT_LE(t.flatMin.x, lo.x + 0.01f);
        EXPECT_LE(t.flatMin.y, lo.y + 0.01f);
        EXPECT_GE(t.flatMax.x, hi.x - 0.01f);
        EXPECT_GE(t.flatMax.y, hi.y - 0.01f);
        float highest = 0;
        for (size_t r = 0; r < t.zs.size(); ++r)
            for (size_t c = 0; c < t.xs.size(); ++c) {
                // Points on the edge count as inside, so the terrain must still be flat where it
                // meets the ground.
                const bool inside = t.xs[c] >= lo.x && t.xs[c] <= hi.x && t.zs[r] >= lo.y && t.zs[r] <= hi.y;
                if (inside) {
                    EXPECT_LE(t.HeightAt(c, r), 0.01f) << "terrain rises into the play area";
                }
                highest = std::max(highest, t.HeightAt(c, r));
            }
        // The height is taken over the whole grid, and as points inside stay near zero, anything
        // above 5 must lie outside the play area.
        EXPECT_GT(highest, 5) << "flat terrain";
        EXPECT_GE(land.ridges.size(), 2u);
        EXPECT_GT(land.props.size(), 150u);
        // Strict comparisons here: a prop exactly on the edge is still allowed. Only its position
        // is tested, not its extent.
        for (const Landscape::Prop& p : land.props)
            EXPECT_FALSE(p.position.x > lo.x && p.position.x < hi.x && p.position.z > lo.y &&
                         p.position.z < hi.y)
                << "a prop at " << p.position.x << ", " << p.position.z << " stands in the play area";
        EXPECT_EQ(level->Find("Scenery")->gameObject()->GetComponentInChildren<Collider>(true), nullptr);
        horizons.insert({land.sky.horizon.r, land.sky.horizon.g, land.sky.horizon.b});
        grounds.insert({t.high.r, t.high.g, t.high.b});
    }
    // Colours are compared exactly, so a difference in one channel is enough to make two places
    // distinct.
    EXPECT_EQ(horizons.size(), std::size(kPlaces)) << "two places share a sky";
    EXPECT_EQ(grounds.size(), std::size(kPlaces)) << "two places share a ground colour";
}

}  // namespace
