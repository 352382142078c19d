#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "platform/anim/SkinnedModel.h"

namespace fs = std::filesystem;

// Any model file loads or is refused with a reason; a loaded one holds only what the
// renderer may index blindly: each triangle's corners among its mesh's vertices, each
// vertex's joints in the skin, each joint's parent before it, each channel on a joint.
void FuzzTargets::ModelFile(const uint8_t* data, size_t size) {
    static const ScratchFolder scratch("model");
    const fs::path file = scratch.path / "Fuzz.glb";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SkinnedModel model;
    std::string error;
    if (!SkinnedModel::Load(file, model, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    const size_t joints = model.joints.size();
    FUZZ_CHECK(joints > 0 && joints <= SkinnedModel::kMaxJoints);
    for (size_t j = 0; j < joints; ++j) FUZZ_CHECK(model.joints[j].parent < static_cast<int>(j));
    FUZZ_CHECK(!model.details.empty());
    for (const auto& detail : model.details) {
        for (uint32_t i : detail.indices) FUZZ_CHECK(i < detail.vertices.size());
        for (const auto& v : detail.vertices)
            for (uint8_t j : v.joints) FUZZ_CHECK(j < joints);
    }
    for (const auto& clip : model.clips) {
        FUZZ_CHECK(clip.rotationOf.size() == joints && clip.translationOf.size() == joints);
        for (const auto& channel : clip.channels) {
            FUZZ_CHECK(channel.joint >= 0 && static_cast<size_t>(channel.joint) < joints);
            FUZZ_CHECK(!channel.times.empty() && channel.times.size() == channel.values.size());
        }
    }
}
