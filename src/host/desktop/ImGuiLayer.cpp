#include "host/desktop/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstring>

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini in the player's working folder, and no cursor changes fighting mouse look.
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    fonts_ = std::make_unique<UiFonts>();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    merged_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    mergedList_ = merged_.get();
}

ImGuiLayer::~ImGuiLayer() {
    merged_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void ImGuiLayer::BeginFrame(int width, int height, float seconds, const float* navInputs) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // With the controller's navigation on, the SDL back end opens the first controller anew
    // every frame and never closes it: a handle more each frame, and a controller unplugged
    // never let go. The navigation comes from the window's own controller events instead.
    const ImGuiConfigFlags flags = io.ConfigFlags;
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    ImGui_ImplSDL2_NewFrame();
    io.ConfigFlags = flags;
    if (seconds > 0) io.DeltaTime = seconds;
    if (navInputs) {
        std::memcpy(io.NavInputs, navInputs, sizeof io.NavInputs);
        io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
    } else {
        io.BackendFlags &= ~ImGuiBackendFlags_HasGamepad;
    }
    // Widgets work in drawable pixels: override the back end's window points.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
}

ImDrawList& ImGuiLayer::WidgetList() { return *ImGui::GetBackgroundDrawList(); }
ImDrawList& ImGuiLayer::OverlayList() { return *ImGui::GetForegroundDrawList(); }

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(&Merged(*ImGui::GetDrawData()));
}

// The back end refills one vertex buffer for each draw list, and a software renderer
// refilling a buffer that earlier draws of the frame still read finishes the whole
// picture there, then again at the swap. One list per frame keeps it to one.
ImDrawData& ImGuiLayer::Merged(const ImDrawData& frame) {
    ImDrawList& out = *merged_;
    out.CmdBuffer.resize(0);
    out.VtxBuffer.resize(0);
    out.IdxBuffer.resize(0);
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& list = *frame.CmdLists[n];
        const int vertices = out.VtxBuffer.Size, indices = out.IdxBuffer.Size;
        for (ImDrawCmd command : list.CmdBuffer) {
            command.VtxOffset += static_cast<unsigned>(vertices);
            command.IdxOffset += static_cast<unsigned>(indices);
            out.CmdBuffer.push_back(command);
        }
        out.VtxBuffer.resize(vertices + list.VtxBuffer.Size);
        std::memcpy(out.VtxBuffer.Data + vertices, list.VtxBuffer.Data,
                    static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        out.IdxBuffer.resize(indices + list.IdxBuffer.Size);
        std::memcpy(out.IdxBuffer.Data + indices, list.IdxBuffer.Data,
                    static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    }
    mergedData_ = frame;
    mergedData_.CmdLists = &mergedList_;
    mergedData_.CmdListsCount = 1;
    return mergedData_;
}
