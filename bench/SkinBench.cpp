#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// A frame's skinning work for the horde's last wave: 220 shipped walkers, each walking with a
// flinch over it on some, posed into joint matrices as the window's renderer does once a
// frame for every character it draws.
void BM_Pose220Walkers(benchmark::State& state) {
    Engine engine;
    ContentFolder folder;
    std::string error;
    if (!folder.Open(SNIPER_SOURCE_CONTENT, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.SetContent(&folder);
    const GameObject* walker = engine.Template("Walker1");
    if (!walker) {
        state.SkipWithError("no Walker1 template");
        return;
    }
    std::vector<const SkinnedMeshRenderer*> skins;
    for (int i = 0; i < 220; ++i) {
        GameObject* copy =
            GameObject::Spawn(*walker, Vec3(static_cast<float>(i % 20), -50, i / 20.0f), Quat(1, 0, 0, 0));
        auto* anim = copy->GetComponentInChildren<Animation>();
        anim->CrossFade("walk", 0.3f);
        if (i % 4 == 0) anim->CrossFade("hit", 0.05f);
        skins.push_back(copy->GetComponentInChildren<SkinnedMeshRenderer>());
    }
    for (int i = 0; i < 10; ++i) engine.Step(Time::kFixedStep);
    std::array<Mat4, SkinnedModel::kMaxJoints> pose;
    for (auto _ : state) {
        for (const SkinnedMeshRenderer* s : skins) {
            s->ComputeSkin(pose.data());
            benchmark::DoNotOptimize(pose);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(skins.size()));
}
BENCHMARK(BM_Pose220Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
