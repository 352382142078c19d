#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

// A skinned model from the content folder (models/<name>.glb, glTF 2.0 binary): one skin's
// joints, meshes of falling detail skinned to it, and the clips that turn its joints. The
// engine keeps the data; the desktop client uploads and draws it. Coordinates are the
// engine's: the file's right-handed axes are mirrored on X as it loads (and each triangle's
// winding turned with them), so what faces +Z in the file faces +Z in the game.
struct SkinnedModel {
    static constexpr int kMaxJoints = 32;  // what the renderer's palette holds per character
    static constexpr int kMaxDetails = 4;

    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
        std::array<uint8_t, 4> joints{};
        std::array<float, 4> weights{};
    };
    // One mesh: "Body" drawn near, then "Body LOD1", "Body LOD2" … for smaller on screen.
    struct Detail {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    struct Joint {
        std::string name;
        int parent = -1;  // an earlier joint, or -1 for a root
        Vec3 translation;
        Quat rotation;
        Mat4 inverseBind{1};
    };
    // Keys of one joint's rotation or translation, linear between keys.
    struct Channel {
        int joint = 0;
        bool translation = false;
        std::vector<float> times;
        std::vector<Vec4> values;  // quaternions (x, y, z, w) or positions (x, y, z, 0)
        Vec4 Sample(float t) const;
    };
    struct Clip {
        std::string name;
        float length = 0;
        std::vector<Channel> channels;
        std::vector<int> rotationOf;     // per joint: its rotation channel, or -1
        std::vector<int> translationOf;  // per joint: its translation channel, or -1
    };

    std::string name;  // as fields name it ("characters/walker")
    std::string path;  // relative to the content folder
    std::vector<Joint> joints;
    std::vector<Detail> details;
    std::vector<Clip> clips;
    Vec3 boundsCentre;  // of the first mesh at rest, model space
    float boundsRadius = 0;

    // The clip's index, or -1.
    int ClipIndex(const std::string& clipName) const;
    int JointIndex(const std::string& jointName) const;
    // Reads and checks a .glb file; false with the reason (naming the part at fault) in `error`.
    static bool Load(const std::filesystem::path& file, SkinnedModel& model, std::string& error);
};
