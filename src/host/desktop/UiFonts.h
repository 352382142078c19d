#pragma once
#include <array>

struct ImFont;

// The fonts widgets draw text with: one face baked at a few pixel sizes into ImGui's
// atlas, so large titles stay sharp and small labels stay legible. Falls back to ImGui's
// built-in font when no face is installed.
class UiFonts {
public:
    // Adds the fonts to the current ImGui context's atlas (before the atlas is built).
    UiFonts();
    // The best font for drawing at `pixels`.
    ImFont* For(float pixels) const;

private:
    static constexpr std::array<float, 3> kSizes{18, 36, 72};
    std::array<ImFont*, kSizes.size()> fonts_{};
};
