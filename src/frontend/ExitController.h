#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

// The quit confirmation that binds its own buttons: yes quits the app, no hides the
// banner ads and closes the window. Opening it moves the banner to the top-left, shows
// the rectangle ad and an interstitial. Several may be open at once.
class ExitController : public Component {
public:
    Ref<Button> btnYes, btnNo;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    static const HandlerTable& Handlers();

    void YesClick();
    void NoClick();
};
