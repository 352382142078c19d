#include "host/headless/LaunchOptions.h"

#include <cmath>

#include "host/headless/HeadlessRunner.h"

std::optional<int64_t> LaunchOptions::FrameLimit() const {
    if (frames) return frames;
    if (seconds) return static_cast<int64_t>(std::llround(*seconds * HeadlessRunner::framesPerSecond));
    return std::nullopt;
}
