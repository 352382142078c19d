#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

void Clock::Advance(float realStep) {
    unscaledDeltaTime = realStep;
    deltaTime = paused ? 0 : realStep * timeScale;
    realtime += realStep;
    time += deltaTime;
    // Exponential smoothing, a few frames' memory; starts from the first step.
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    ++frameCount;
}

Clock& Time::Current() { return Engine::Get().clock; }
