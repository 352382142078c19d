#pragma once
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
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
        bool shadowOn = false;
        Mat4 shadowMatrix{1};  // world to the sun's shadow map (texture unit 2)
    };

    explicit SkinnedRenderer(TextureCache& textures);
    ~SkinnedRenderer();
    SkinnedRenderer(const SkinnedRenderer&) = delete;
    SkinnedRenderer& operator=(const SkinnedRenderer&) = delete;
    bool ok() const {
        return std::all_of(std::begin(programs_), std::end(programs_),
                           [](const GlProgram& p) { return p.ok(); });
    }
    const std::string& error() const {
        for (const GlProgram& p : programs_)
            if (!p.ok()) return p.error();
        return programs_[0].error();
    }

    // Forgets the previous frame's poses.
    void BeginFrame();
    void Draw(const Camera& camera, const Frustum& frustum, const Lighting& lighting);
    // Into the bound shadow map: the characters the camera's layers hold inside the sun's
    // `frustum`, each by its coarsest mesh.
    void DrawDepth(const Camera& camera, const Frustum& frustum, const Mat4& lightViewProjection);
    // Metres from the view within which characters cast into the sun's shadow map: farther
    // ones keep only the disc under their feet, and a crowd costs no second skinning of every
    // figure (on a software renderer a skinned vertex is costly).
    static constexpr float kCastReach = 60;

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
        bool oneJoint = false;  // every vertex follows one joint
    };
    struct Locations {
        GLint viewProjection, eye, lightDirection, lightColor, ambient, fogColor, fogRange, joints, texture,
            useTexture, shadow, shadowMatrix, shadowOn;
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
    // Gathers the characters to draw; `coarsest` takes each one's last mesh.
    void Collect(const Camera& camera, const Frustum& frustum, Vec3 eye, bool coarsest);
    // Draws the gathered characters with `programs` (four joints, one joint).
    void DrawItems(const GlProgram* programs, const Locations* loc);

    TextureCache& textures_;
    // Skinned by four joints and by one, then the same two for the shadow map.
    GlProgram programs_[4];
    Locations loc_[4]{};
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
