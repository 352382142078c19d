#pragma once
#include <cstdint>

// Engine clocks. All values are seconds. The game clock advances by the frame's real
// time multiplied by the time scale; the real clock is unscaled. Read through `Time::`.
struct Clock {
    double time = 0;              // game clock
    double realtime = 0;          // real clock since start
    float deltaTime = 0;          // game-time step of this frame (0 while timeScale is 0)
    float unscaledDeltaTime = 0;  // real step of this frame
    float smoothDeltaTime = 0;    // smoothed game-time step
    float timeScale = 1;
    // The game clock stands still whatever the time scale (the host holds it while a
    // full-screen advert is up); the real clock, and what runs on it, goes on.
    bool paused = false;
    uint64_t frameCount = 0;
    double levelLoadTime = 0;  // game clock when the active scene was loaded

    // Advances by one frame of `realStep` seconds.
    void Advance(float realStep);
};

class Time {
public:
    // The fixed frame of runs that never read the wall clock (headless, screenshots, tests,
    // benchmarks): 60 frames to a second.
    static constexpr int kFixedFramesPerSecond = 60;
    static constexpr float kFixedStep = 1.0f / kFixedFramesPerSecond;

    static float time() { return static_cast<float>(Current().time); }
    static double timeAsDouble() { return Current().time; }
    static float realtimeSinceStartup() { return static_cast<float>(Current().realtime); }
    static double realtimeAsDouble() { return Current().realtime; }
    static float deltaTime() { return Current().deltaTime; }
    static float unscaledDeltaTime() { return Current().unscaledDeltaTime; }
    static float smoothDeltaTime() { return Current().smoothDeltaTime; }
    static uint64_t frameCount() { return Current().frameCount; }
    static float timeSinceLevelLoad() { return static_cast<float>(Current().time - Current().levelLoadTime); }
    static float timeScale() { return Current().timeScale; }
    // Negative values are clamped to 0.
    static void SetTimeScale(float scale) { Current().timeScale = scale < 0 ? 0 : scale; }

    static Clock& Current();
};
