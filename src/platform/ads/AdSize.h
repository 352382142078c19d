#pragma once

// Banner sizes in device-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

// Where a banner view is anchored on the screen.
enum class AdPosition { Top, TopLeft, BottomLeft };
