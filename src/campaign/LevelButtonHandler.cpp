/*
 * Fills one level button's widgets from a name, a lock state and a star count, skipping any
 * reference that is not set.
 */
#include "campaign/LevelButtonHandler.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(LevelButtonHandler)

void LevelButtonHandler::Fields(FieldVisitor& v) {
    v.Field("txtName", txtName);
    v.Field("levelButtonObj", levelButtonObj);
    v.Field("imgLock", imgLock);
    v.Field("border", border);
    v.Field("stars", stars);
}

void LevelButtonHandler::OnStart() {
    for (const Ref<GameObject>& star : stars)
        if (star) star->SetActive(false);
}

void LevelButtonHandler::SetValues(const std::string& name, bool unlock, int star) {
    if (txtName) txtName->text = name;
    if (imgLock) imgLock->SetActive(!unlock);
    if (levelButtonObj) levelButtonObj->interactable = unlock;
    // With three star objects and star = 2, indexes 0 and 1 show and 2 hides; zero or less hides
    // all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < star);
}
