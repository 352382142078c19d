#include <benchmark/benchmark.h>

#include "audio/SoundManager.h"
#include "core/CoinManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace {

class Listener : public Component {};

// A coin write with a top panel's worth of listeners: store write plus notification.
void BM_CoinWriteEightListeners(benchmark::State& state) {
    Engine engine;
    CoinManager* coins = GameObject::Create("Scripts")->AddComponent<CoinManager>();
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        coins->CoinChanged().Add(GameObject::Create("W")->AddComponent<Listener>(), [&](int c) { sum += c; });
    int v = 0;
    for (auto _ : state) coins->SetCoin(++v & 1023);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CoinWriteEightListeners);

// The registered-instance path every screen takes to reach the sound manager.
void BM_SingletonInstanceLookup(benchmark::State& state) {
    Engine engine;
    SoundManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(SoundManager::Instance());
}
BENCHMARK(BM_SingletonInstanceLookup);

// One frame with N sources each playing a looping clip and a one-shot.
void BM_FrameWithPlayingSources(benchmark::State& state) {
    SilentAudio silent;
    Engine engine;
    AudioSystem::Install(&silent);
    auto loop = std::make_shared<AudioClip>();
    loop->length = 4;
    auto shot = std::make_shared<AudioClip>();
    shot->length = 1e6f;
    for (int i = 0; i < state.range(0); ++i) {
        AudioSource* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = loop;
        s->loop = true;
        s->Play();
        s->PlayOneShot(shot);
    }
    for (auto _ : state) engine.Step(Time::kFixedStep);
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(64);

}  // namespace
