#include "host/desktop/OptionsWindow.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>

#include "host/desktop/AdOverlayView.h"

namespace {
constexpr struct {
    int width, height;
} kResolutions[] = {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

void Heading(const char* title) {
    ImGui::Spacing();
    ImGui::TextUnformatted(title);
    ImGui::Separator();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}
}  // namespace

void OptionsWindow::Open(const DesktopOptions::Values& values) {
    values_ = values;
    binding_.clear();
    open_ = true;
}

void OptionsWindow::Close() {
    open_ = false;
    binding_.clear();
}

bool OptionsWindow::Capture(const SDL_Event& event) {
    if (binding_.empty()) return false;
    KeyBindings::Binding b{binding_, SDLK_UNKNOWN, 0};
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            binding_.clear();
            return true;
        }
        b.key = event.key.keysym.sym;
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        b.mouseButton = event.button.button;
    } else {
        return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP;
    }
    const std::string name = KeyBindings::InputName(b);
    if (!name.empty()) {
        values_.keys[binding_] = {name};
        changed_ = true;
    }
    binding_.clear();
    return true;
}

bool OptionsWindow::Draw(const KeyBindings& bindings, ImFont* font) {
    if (!open_) return false;
    bool changed = std::exchange(changed_, false);
    const ImGuiIO& io = ImGui::GetIO();
    // The window grows with the font it is given (a large or high-DPI screen's), and sits
    // beside the ads the pause and settings windows show at the left edge, never under them.
    const float scale = font ? font->FontSize / kBaseFontPixels : 1;
    const float left = AdOverlayView::LeftColumnWidth(Vec2(io.DisplaySize.x, io.DisplaySize.y));
    const float freeWidth = io.DisplaySize.x - left;
    ImGui::SetNextWindowPos(ImVec2(left + freeWidth * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(
        ImVec2(std::min(680.0f * scale, freeWidth - 40), std::min(620.0f * scale, io.DisplaySize.y - 40)),
        ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.97f);
    if (font) ImGui::PushFont(font);
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(style.WindowPadding.x * scale, style.WindowPadding.y * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(style.FramePadding.x * scale, style.FramePadding.y * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(style.ItemSpacing.x * scale, style.ItemSpacing.y * scale));
    bool stayOpen = true;
    if (ImGui::Begin("Options", &stayOpen,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        changed |= DrawLook();
        changed |= DrawSound();
        changed |= DrawWindow();
        changed |= DrawKeys(bindings);
        ImGui::Separator();
        if (ImGui::Button("Close")) stayOpen = false;
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    if (font) ImGui::PopFont();
    if (!stayOpen) Close();
    return changed;
}

bool OptionsWindow::DrawLook() {
    bool changed = false;
    Heading("Mouse");
    changed |= ImGui::SliderFloat("Sensitivity", &values_.lookSensitivity, DesktopOptions::kMinSensitivity,
                                  DesktopOptions::kMaxSensitivity, "%.2f",
                                  ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp);
    changed |= ImGui::SliderFloat("Scoped sensitivity", &values_.scopedSensitivity,
                                  DesktopOptions::kMinSensitivity, DesktopOptions::kMaxSensitivity, "%.2f",
                                  ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp);
    ImGui::TextDisabled("Through the scope a count turns the view by the same share of what it shows.");
    changed |= ImGui::Checkbox("Invert Y", &values_.invertY);
    ImGui::SameLine(0, 40);
    changed |= ImGui::Checkbox("Hold the scope button to aim", &values_.holdToScope);
    return changed;
}

bool OptionsWindow::DrawSound() {
    bool changed = false;
    Heading("Sound");
    changed |=
        ImGui::SliderFloat("Music volume", &values_.musicVolume, 0, 1, "%.2f", ImGuiSliderFlags_AlwaysClamp);
    changed |= ImGui::SliderFloat("Effects volume", &values_.effectsVolume, 0, 1, "%.2f",
                                  ImGuiSliderFlags_AlwaysClamp);
    return changed;
}

bool OptionsWindow::DrawWindow() {
    bool changed = false;
    Heading("Window");
    int mode = values_.fullscreen ? 1 : 0;
    if (ImGui::Combo("Window mode", &mode, "Windowed\0Full screen\0")) {
        values_.fullscreen = mode == 1;
        changed = true;
    }
    const std::string current = std::to_string(values_.width) + " x " + std::to_string(values_.height);
    if (ImGui::BeginCombo("Resolution", current.c_str())) {
        for (const auto& r : kResolutions) {
            const std::string label = std::to_string(r.width) + " x " + std::to_string(r.height);
            const bool selected = r.width == values_.width && r.height == values_.height;
            if (ImGui::Selectable(label.c_str(), selected)) {
                values_.width = r.width;
                values_.height = r.height;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    changed |= ImGui::Checkbox("Vsync", &values_.vsync);
    return changed;
}

bool OptionsWindow::DrawKeys(const KeyBindings& bindings) {
    bool changed = false;
    Heading("Keys");
    const std::vector<KeyBindings::Conflict> conflicts = bindings.Conflicts();
    if (ImGui::BeginTable("keys", 3, ImGuiTableFlags_RowBg)) {
        for (const std::string& button : bindings.Buttons()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(button.c_str());
            ImGui::TableNextColumn();
            const std::string label =
                (binding_ == button ? std::string("press a key...") : Joined(bindings.InputsOf(button))) +
                "##" + button;
            if (ImGui::Button(label.c_str(), ImVec2(220, 0))) binding_ = button;
            ImGui::TableNextColumn();
            for (const KeyBindings::Conflict& c : conflicts)
                if (c.first == button || c.second == button)
                    ImGui::TextColored(ImVec4(1, 0.35f, 0.3f, 1), "%s also %s", c.input.c_str(),
                                       (c.first == button ? c.second : c.first).c_str());
        }
        ImGui::EndTable();
    }
    if (!values_.keys.empty() && ImGui::Button("Default keys")) {
        values_.keys = nlohmann::json::object();
        changed = true;
    }
    return changed;
}
