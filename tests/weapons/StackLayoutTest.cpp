/*
 * Arranges five children under a StackLayout and compares their offsets with a table, once as a
 * single line and once wrapped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectLayout.h"
#include "weapons/StackLayout.h"

namespace {

// Five buttons under a stack: one line, or wrapped after perRow of them.
TEST(StackLayoutTest, LinesUpItsChildrenAndWrapsAfterPerRow) {
    // Child i goes to column i % perRow and row i / perRow. With perRow 2, child 3 is in column 1
    // of row 1: one step of (10, 0) plus one rowStep of (0, -5) gives (10, -5). A perRow of 0
    // turns wrapping off, so child 4 ends at (40, 0).
    struct Case {
        int perRow;
        std::vector<Vec2> offsets;
    } cases[] = {{0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}},
                 {2, {{0, 0}, {10, 0}, {0, -5}, {10, -5}, {0, -10}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("perRow " + std::to_string(c.perRow));
        Engine engine;
        GameObject* root = GameObject::Create("Stack");
        auto* stack = root->AddComponent<StackLayout>();
        stack->step = {10, 0};
        stack->perRow = c.perRow;
        stack->rowStep = {0, -5};
        std::vector<RectLayout*> layouts;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            layouts.push_back(GameObject::Create("Button", &root->transform())->AddComponent<RectLayout>());
        stack->Arrange();
        for (size_t i = 0; i < layouts.size(); ++i)
            EXPECT_EQ(layouts[i]->offset, c.offsets[i]) << "child " << i;
    }
}

}  // namespace
