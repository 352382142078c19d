#include <DetourProximityGrid.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/nav/NeighbourGrid.h"

namespace {

// The crowd's steering depends on which neighbours a search finds and in what order, so
// the grid must answer exactly as Detour's proximity grid does: same agents, same order,
// same cut at the room, in sparse crowds and in throngs, over fills that reuse the grid.
TEST(NeighbourGrid, AnswersAsDetoursProximityGrid) {
    constexpr float kCell = 1.2f, kRadius = 0.4f;
    constexpr int kRoom = 32;
    struct Case {
        const char* name;
        int agents;
        float spread;  // metres: agents stand within +-spread of the origin
    };
    const Case cases[] = {{"sparse", 60, 40}, {"throng", 400, 4}, {"mixed", 1000, 15}};
    std::mt19937 random(5);
    NeighbourGrid ours(kCell);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<dtProximityGrid, void (*)(dtProximityGrid*)> theirs(dtAllocProximityGrid(),
                                                                            dtFreeProximityGrid);
        ASSERT_TRUE(theirs->init(c.agents * 4, kCell));
        std::uniform_real_distribution<float> at(-c.spread, c.spread);
        std::vector<float> x(c.agents), z(c.agents);
        ours.Begin(c.agents, c.agents * 4);
        for (int i = 0; i < c.agents; ++i) {
            x[i] = at(random);
            z[i] = at(random);
            const auto id = static_cast<uint16_t>(i);
            ours.Add(id, x[i] - kRadius, z[i] - kRadius, x[i] + kRadius, z[i] + kRadius);
            theirs->addItem(id, x[i] - kRadius, z[i] - kRadius, x[i] + kRadius, z[i] + kRadius);
        }
        ours.End();
        for (int i = 0; i < c.agents; ++i) {
            const float reach = 1 + static_cast<float>(i % 5);
            uint16_t a[kRoom], b[kRoom];
            const int n = ours.Query(x[i] - reach, z[i] - reach, x[i] + reach, z[i] + reach, a, kRoom);
            const int m =
                theirs->queryItems(x[i] - reach, z[i] - reach, x[i] + reach, z[i] + reach, b, kRoom);
            ASSERT_EQ(n, m) << "agent " << i;
            EXPECT_EQ(std::vector<uint16_t>(a, a + n), std::vector<uint16_t>(b, b + m)) << "agent " << i;
        }
    }
}

}  // namespace
