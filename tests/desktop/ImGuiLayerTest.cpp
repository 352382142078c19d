#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#include "XvfbServer.h"
#include "host/desktop/ImGuiLayer.h"
#include "host/desktop/Window.h"

namespace {

// The options window turns ImGui's controller navigation on. Frames drawn so, with a
// controller plugged in, leave no handle of it open behind the game's back: once the one
// handle taken here is closed, nothing holds the controller.
TEST(ImGuiLayerTest, FramesWithTheControllerNavigationOnHoldNoControllerOpen) {
    XvfbServer server;
    if (server.display().empty()) GTEST_SKIP() << "no X server: " << server.failure();
    setenv("DISPLAY", server.display().c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        Window window(Window::Options{.width = 320, .height = 240, .hidden = true});
        ASSERT_TRUE(window.ok()) << window.error();
        ImGuiLayer layer(window.handle(), window.context());
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
        const float held[ImGuiNavInput_COUNT] = {};
        for (int frame = 0; frame < 5; ++frame) {
            layer.BeginFrame(320, 240, 1.0f / 60, held);
            layer.EndFrame();
        }
        SDL_GameController* mine = SDL_GameControllerOpen(device);
        ASSERT_NE(mine, nullptr) << SDL_GetError();
        SDL_GameControllerClose(mine);
        EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "a frame left the controller open";
        SDL_JoystickDetachVirtual(device);
    }
    SDL_Quit();
}

}  // namespace
