#include "weapons/StackLayout.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectLayout.h"

SNIPER_COMPONENT(StackLayout)

void StackLayout::Fields(FieldVisitor& v) {
    v.Field("first", first);
    v.Field("step", step);
}

void StackLayout::OnLateUpdate() { Arrange(); }

void StackLayout::Arrange() {
    const Transform& t = transform();
    size_t n = 0;
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        if (child->IsDestroying()) continue;
        if (RectLayout* layout = child->GetComponent<RectLayout>())
            layout->offset = first + step * static_cast<float>(n);
        ++n;
    }
}
