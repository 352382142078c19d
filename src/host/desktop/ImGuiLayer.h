#pragma once
#include <imgui.h>

#include <memory>

#include "host/desktop/UiFonts.h"

struct SDL_Window;
union SDL_Event;

// Dear ImGui on the game's window: its context, the SDL and OpenGL 3 back ends and the
// widget fonts. The widgets are drawn into draw lists, not ImGui windows, so ImGui's own
// input handling only serves its back end.
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    const UiFonts& fonts() const { return *fonts_; }
    void ProcessEvent(const SDL_Event& event);
    // Starts a frame drawn over `width` x `height` drawable pixels, `seconds` after the last
    // one (the loop's own step, so a screenshot run's fixed steps time ImGui's navigation
    // repeats as a player's frames do). `navInputs` (ImGui's
    // ImGuiNavInput_COUNT values), when given, is what the controllers hold for ImGui's
    // navigation; the back end never opens a controller itself.
    void BeginFrame(int width, int height, float seconds, const float* navInputs = nullptr);
    ImDrawList& WidgetList();
    ImDrawList& OverlayList();
    // Draws the frame into the bound framebuffer.
    void EndFrame();

private:
    // The frame's draw lists copied into one (reused, so it stops allocating once grown).
    ImDrawData& Merged(const ImDrawData& frame);

    std::unique_ptr<UiFonts> fonts_;
    std::unique_ptr<ImDrawList> merged_;
    ImDrawList* mergedList_ = nullptr;
    ImDrawData mergedData_;
};
