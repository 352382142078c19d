#include <gtest/gtest.h>

#include <string>

#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

// A window with shared parts and its own handlers, registered so CallHandler reaches it.
class HtWindow : public Component {
public:
    std::string log;
    void Dispose() { log += "dispose;"; }
    void Open(int i) { log += "open " + std::to_string(i) + ";"; }
    static const HandlerTable& Handlers() {
        static const HandlerTable table({CommonHandlers::Dispose<HtWindow>(), CommonHandlers::TimeScale()},
                                        {{"Open", &HtWindow::Open}});
        return table;
    }
};

}  // namespace

SNIPER_COMPONENT(HtWindow)

// The shared parts answer like the type's own handlers, each with its argument kind.
TEST(HandlerTableParts, SharedAndOwnHandlersAreOneTable) {
    Engine engine;
    auto* w = GameObject::Create("Window")->AddComponent<HtWindow>();
    EXPECT_TRUE(w->CallHandler("Dispose", ""));
    EXPECT_TRUE(w->CallHandler("Open", "2"));
    EXPECT_TRUE(w->CallHandler("TimeScaleHandler", "0.25"));
    EXPECT_EQ(w->log, "dispose;open 2;");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FALSE(w->CallHandler("Close", ""));
    EXPECT_EQ(HtWindow::Handlers().Names(), "Dispose, TimeScaleHandler, Open");
    ASSERT_NE(HtWindow::Handlers().Find("TimeScaleHandler"), nullptr);
    EXPECT_EQ(HtWindow::Handlers().Find("TimeScaleHandler")->kind, HandlerArg::Number);
}
