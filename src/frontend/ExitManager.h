#pragma once
#include "core/Singleton.h"

// The quit confirmation whose buttons the template binds: YesExit quits, Dispose hides
// the banner ads and closes the window. Before its first frame it moves the banner to
// the top-left, shows the rectangle ad and an interstitial.
class ExitManager : public Singleton<ExitManager> {
public:
    void OnStart() override;
    static const HandlerTable& Handlers();

    void YesExit();
    void Dispose();
};
