#include "host/headless/LaunchOptions.h"

#include <cmath>

#include "platform/engine/Time.h"

std::optional<int64_t> LaunchOptions::FrameLimit() const {
    if (frames) return frames;
    if (seconds) return static_cast<int64_t>(std::llround(*seconds * Time::kFixedFramesPerSecond));
    return std::nullopt;
}

bool LaunchOptions::LimitReached(int64_t framesRun, double secondsStepped) const {
    // Steps do not add up to decimal seconds exactly: 60 steps of 1/60 s make one second.
    constexpr double kSlack = 1e-6;
    if (frames && framesRun >= *frames) return true;
    return seconds && secondsStepped >= *seconds - kSlack;
}
