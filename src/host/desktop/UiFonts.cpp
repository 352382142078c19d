/*
 * Picks the first installed face, adds it to ImGui's atlas at each baked size and later answers
 * which of them suits a wanted height. An ImGui context must exist first.
 */
#include "host/desktop/UiFonts.h"

#include <imgui.h>

#include <filesystem>

namespace {
// Common places of a free sans-serif face on Linux desktops.
constexpr const char* kFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};
}  // namespace

UiFonts::UiFonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const char* face = nullptr;
    std::error_code ec;
    for (const char* candidate : kFaces)
        if (std::filesystem::exists(candidate, ec)) {
            face = candidate;
            break;
        }
    for (size_t i = 0; i < kSizes.size(); ++i) {
        fonts_[i] = face ? atlas.AddFontFromFileTTF(face, kSizes[i]) : nullptr;
        if (!fonts_[i]) {
            ImFontConfig config;
            config.SizePixels = kSizes[i];
            fonts_[i] = atlas.AddFontDefault(&config);
        }
    }
}

ImFont* UiFonts::For(float pixels) const {
    // A font may be enlarged by up to 10% before the next size is taken: 19 pixels uses the 18
    // font (limit 19.8), 20 uses the 36 one.
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (pixels <= kSizes[i] * 1.1f) return fonts_[i];
    return fonts_.back();
}
