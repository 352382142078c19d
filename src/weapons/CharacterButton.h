#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A button of the character row; the selection binds its click and fills in the
// character's name and portrait when those widgets are set.
class CharacterButton : public Component {
public:
    Ref<Button> btnCharacter;
    Ref<Text> txtName;
    Ref<Image> imgPortrait;

    void Fields(FieldVisitor& v) override {
        v.Field("btnCharacter", btnCharacter);
        v.Field("txtName", txtName);
        v.Field("imgPortrait", imgPortrait);
    }
};
