/*
 * Recomputes each live child's offset from its place among its siblings, so the row closes up by
 * itself when a button goes away.
 */
#include "weapons/StackLayout.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectLayout.h"

SNIPER_COMPONENT(StackLayout)

void StackLayout::Fields(FieldVisitor& v) {
    v.Field("first", first);
    v.Field("step", step);
    v.Field("perRow", perRow);
    v.Field("rowStep", rowStep);
}

void StackLayout::OnLateUpdate() { Arrange(); }

void StackLayout::Arrange() {
    const Transform& t = transform();
    size_t n = 0;
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        // A child being destroyed takes no place, so its replacements start at `first`.
        if (child->IsDestroying()) continue;
        // With perRow 3, child 4 lands in column 1 of row 1.
        const size_t column = perRow > 0 ? n % static_cast<size_t>(perRow) : n;
        const size_t row = perRow > 0 ? n / static_cast<size_t>(perRow) : 0;
        if (RectLayout* layout = child->GetComponent<RectLayout>())
            layout->offset = first + step * static_cast<float>(column) + rowStep * static_cast<float>(row);
        // Counted even without a RectLayout, which leaves a gap.
        ++n;
    }
}
