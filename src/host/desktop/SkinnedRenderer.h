#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/desktop/GlProgram.h"
#include "platform/anim/SkinnedModel.h"

class Camera;
class SkinnedMeshRenderer;
class TextureCache;
struct Frustum;

// Draws the skinned characters a camera sees, skinned in the vertex shader. Each frame the
// pose of every character drawn is worked out once (the first camera that shows it) into
// one buffer of joint matrices, read by the shader through a buffer texture; characters of
// one model and level of detail are then one instanced draw. The level of detail follows
// the character's size on screen, so a far crowd costs a few hundred triangles each.
// Lit per vertex (a character is small on screen) and fogged like the rest of the world.
class SkinnedRenderer {
public:
    struct Lighting {
        Mat4 viewProjection;
        Vec3 eye, lightDirection, lightColor, ambient, fogColor;
        Vec2 fogRange;
    };

    explicit SkinnedRenderer(TextureCache& textures);
    ~SkinnedRenderer();
    SkinnedRenderer(const SkinnedRenderer&) = delete;
    SkinnedRenderer& operator=(const SkinnedRenderer&) = delete;
    bool ok() const { return programs_[0].ok() && programs_[1].ok(); }
    const std::string& error() const {
        return programs_[0].ok() ? programs_[1].error() : programs_[0].error();
    }

    // Forgets the previous frame's poses.
    void BeginFrame();
    void Draw(const Camera& camera, const Frustum& frustum, const Lighting& lighting);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
        bool oneJoint = false;  // every vertex follows one joint
    };
    struct Locations {
        GLint viewProjection, eye, lightDirection, lightColor, ambient, fogColor, fogRange, joints, texture,
            useTexture;
    };
    struct Item {
        const SkinnedModel* model;
        int detail;
        GLuint texture;
        int32_t base;  // first joint row in the frame's buffer
        Color tint;
    };
    struct Instance {
        int32_t base;
        Color tint;
    };
    const std::array<Mesh, SkinnedModel::kMaxDetails>& MeshesOf(const SkinnedModel& model);
    int32_t PoseOf(size_t index, const SkinnedMeshRenderer& renderer);
    void Upload();

    TextureCache& textures_;
    GlProgram programs_[2];  // skinned by four joints, by one
    Locations loc_[2]{};
    std::unordered_map<const SkinnedModel*, std::array<Mesh, SkinnedModel::kMaxDetails>> meshes_;
    GLuint jointBuffer_ = 0, jointTexture_ = 0, instanceBuffer_ = 0;
    // Reused every frame.
    std::vector<Vec4> rows_;       // three rows per joint matrix
    std::vector<int32_t> poseOf_;  // per enabled renderer: its first row / 3, or -1
    std::vector<Mat4> skin_;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    size_t uploadedRows_ = 0;
    size_t jointCapacity_ = 0;
};
