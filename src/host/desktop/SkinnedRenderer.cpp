/*
 * Draws skinned characters as instanced batches, either lit into a camera's view or as depth into
 * the sun's shadow map. BeginFrame has to come first in a frame, because it empties the pose rows
 * that later passes share and add to. Draw and DrawDepth both let Collect choose characters and
 * pose them, set their own uniforms, then hand over to DrawItems. DrawItems sorts the gathered
 * items, uploads joint rows and instances, and issues one draw for each run of equal items. Meshes
 * are built on the GPU when a model is first drawn and kept until the renderer is destroyed.
 */
#include "host/desktop/SkinnedRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <tuple>

#include "host/desktop/Frustum.h"
#include "host/desktop/TextureCache.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace {
// Two forms of one shader: skinned by up to four joints a vertex, and, for the coarsest
// mesh (whose vertices each follow one joint), by one: a software renderer shades vertices
// on one thread, so a far crowd's vertices must be cheap.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in int iBase;
layout(location = 6) in vec4 iTint;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uFogRange;
uniform samplerBuffer uJoints;  // three rows of a 3x4 matrix per joint
uniform sampler2DShadow uShadow;
uniform mat4 uShadowMatrix;
uniform bool uShadowOn;
out vec3 vLight;
out vec2 vUv;
out float vFog;
mat4 Joint(uint j) {
    int row = (iBase + int(j)) * 3;
    return transpose(mat4(texelFetch(uJoints, row), texelFetch(uJoints, row + 1), texelFetch(uJoints, row + 2),
                          vec4(0, 0, 0, 1)));
}
void main() {
#ifdef ONE_JOINT
    mat4 skin = Joint(aJoints.x);
#else
    mat4 skin = Joint(aJoints.x) * aWeights.x;
    if (aWeights.y > 0.0) skin += Joint(aJoints.y) * aWeights.y;
    if (aWeights.z > 0.0) skin += Joint(aJoints.z) * aWeights.z;
    if (aWeights.w > 0.0) skin += Joint(aJoints.w) * aWeights.w;
#endif
    vec4 world = skin * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
#ifndef DEPTH
    vec3 n = normalize(mat3(skin) * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Looked up per vertex: a character is small on screen.
    if (uShadowOn) diffuse *= texture(uShadow, (uShadowMatrix * world).xyz);
    // A little light from the sky on faces turned up, so shaded sides keep their shape.
    float sky = 0.15 * (n.y * 0.5 + 0.5);
    vLight = iTint.rgb * (uAmbient + uLightColor * diffuse + sky);
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vFog = clamp((distance(world.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#endif
}
)";

// Fog is mixed in after the light, so a vertex at or past the end of the fog range shows exactly
// the fog colour, whatever its texture or tint.
const char* kFragmentShader = R"(#version 330 core
in vec3 vLight;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec3 base = uUseTexture ? texture(uTexture, vUv).rgb : vec3(1.0);
    outColor = vec4(mix(base * vLight, uFogColor, vFog), 1.0);
}
)";

// These slots must match the layout(location) numbers in the vertex shader; MeshesOf and DrawItems
// both set attributes by them.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kJoints = 3, kWeights = 4, kBase = 5, kTint = 6;
// A character whose reach is at least this share of the view's half height draws its full
// mesh, then its coarser ones below each step (about 27 m and 50 m away without the scope;
// at 50 m a figure is some 40 pixels high).
constexpr float kDetailSteps[] = {0.12f, 0.065f, 0.0f};

// With a buffer bound, OpenGL reads an attribute's pointer argument as a byte offset into that
// buffer, hence the cast.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Depth is written by the rasterizer without a colour output, so the shadow pass needs no work per
// pixel.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// GLSL wants #version before anything else, so the defines go between it and the shared body,
// which carries no version line of its own.
std::string VertexSource(bool oneJoint, bool depth) {
    return std::string("#version 330 core\n") + (oneJoint ? "#define ONE_JOINT\n" : "") +
           (depth ? "#define DEPTH\n" : "") + kVertexShader;
}

// The one-joint shader ignores weights altogether, so a single blended vertex sends the whole mesh
// to the four-joint form. Only the first weight is tested: a vertex bound wholly to its second
// joint also counts as blended, which still draws correctly. The 0.999 leaves room for rounding.
bool OneJointEach(const SkinnedModel::Detail& detail) {
    return std::all_of(detail.vertices.begin(), detail.vertices.end(),
                       [](const SkinnedModel::Vertex& v) { return v.weights[0] >= 0.999f; });
}
}  // namespace

// The order of the programs is relied on elsewhere: adding 1 picks the one-joint form and adding 2
// the depth form, so programs_[3] is one joint, depth only.
SkinnedRenderer::SkinnedRenderer(TextureCache& textures)
    : textures_(textures),
      programs_{GlProgram(VertexSource(false, false).c_str(), kFragmentShader),
                GlProgram(VertexSource(true, false).c_str(), kFragmentShader),
                GlProgram(VertexSource(false, true).c_str(), kDepthFragment),
                GlProgram(VertexSource(true, true).c_str(), kDepthFragment)} {
    if (!ok()) return;
    for (size_t i = 0; i < 4; ++i) {
        const GlProgram& p = programs_[i];
        // The values fill Locations by position, so this list and the struct's fields must keep
        // the same order.
        loc_[i] = {p.Uniform("uViewProjection"), p.Uniform("uEye"),     p.Uniform("uLightDirection"),
                   p.Uniform("uLightColor"),     p.Uniform("uAmbient"), p.Uniform("uFogColor"),
                   p.Uniform("uFogRange"),       p.Uniform("uJoints"),  p.Uniform("uTexture"),
                   p.Uniform("uUseTexture"),     p.Uniform("uShadow"),  p.Uniform("uShadowMatrix"),
                   p.Uniform("uShadowOn")};
    }
    glGenBuffers(1, &jointBuffer_);
    glGenTextures(1, &jointTexture_);
    glGenBuffers(1, &instanceBuffer_);
}

SkinnedRenderer::~SkinnedRenderer() {
    for (auto& [model, meshes] : meshes_)
        for (Mesh& m : meshes) {
            // Slots beyond a model's own levels of detail were never filled and still hold 0.
            if (!m.vao) continue;
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
    glDeleteBuffers(1, &jointBuffer_);
    glDeleteTextures(1, &jointTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
}

// Returns the model's GPU meshes, building all its levels on the first call. The cache is keyed by
// the model's address, and its vertex data is read only during that first call.
const std::array<SkinnedRenderer::Mesh, SkinnedModel::kMaxDetails>& SkinnedRenderer::MeshesOf(
    const SkinnedModel& model) {
    // A new entry starts with every slot zeroed; levels the model lacks stay that way, so callers
    // must ask only for a level below the model's count.
    auto [it, fresh] = meshes_.try_emplace(&model);
    if (!fresh) return it->second;
    using V = SkinnedModel::Vertex;
    for (size_t d = 0; d < model.details.size() && d < SkinnedModel::kMaxDetails; ++d) {
        const SkinnedModel::Detail& detail = model.details[d];
        Mesh& mesh = it->second[d];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(detail.vertices.size() * sizeof(V)),
                     detail.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indices);
        // The index buffer binding is stored in the bound vertex array, so the array has to be
        // bound before this and stay bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(detail.indices.size() * sizeof(uint32_t)), detail.indices.data(),
                     GL_STATIC_DRAW);
        mesh.count = static_cast<GLsizei>(detail.indices.size());
        mesh.oneJoint = OneJointEach(detail);
        const auto stride = static_cast<GLsizei>(sizeof(V));
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, normal)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, uv)));
        glEnableVertexAttribArray(kJoints);
        glVertexAttribIPointer(kJoints, 4, GL_UNSIGNED_BYTE, stride, Offset(offsetof(V, joints)));
        glEnableVertexAttribArray(kWeights);
        glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(V, weights)));
        // An attribute remembers the array buffer bound when its pointer is set, so from here on
        // the attributes read the shared instance buffer instead of the mesh's vertices.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glEnableVertexAttribArray(kBase);
        glVertexAttribIPointer(kBase, 1, GL_INT, sizeof(Instance), Offset(offsetof(Instance, base)));
        // A divisor of 1 moves the attribute on once per instance, so all vertices of a character
        // see the same base and tint.
        glVertexAttribDivisor(kBase, 1);
        glEnableVertexAttribArray(kTint);
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(offsetof(Instance, tint)));
        glVertexAttribDivisor(kTint, 1);
    }
    glBindVertexArray(0);
    return it->second;
}

// Runs before the frame's first Draw or DrawDepth. Resetting uploadedRows_ matters even when the
// same characters show again: an equal row count would otherwise make Upload keep last frame's
// poses.
void SkinnedRenderer::BeginFrame() {
    rows_.clear();
    poseOf_.assign(SkinnedMeshRenderer::AllEnabled().size(), -1);
    uploadedRows_ = 0;
}

// Returns where the character's matrices start, counted in joints and not in rows. If a first
// character has 20 joints it adds 60 rows and gets base 0; the next gets 60 / 3 = 20, and the
// shader reads its joint 2 from row (20 + 2) * 3 = 66.
int32_t SkinnedRenderer::PoseOf(size_t index, const SkinnedMeshRenderer& r) {
    if (poseOf_[index] >= 0) return poseOf_[index];
    const size_t joints = r.model->joints.size();
    skin_.resize(joints);
    r.ComputeSkin(skin_.data());
    const auto base = static_cast<int32_t>(rows_.size() / 3);
    for (const Mat4& m : skin_) {
        // glm stores columns, so the transposed matrix's first three columns are the original's
        // rows. The fourth row is left out and the shader puts back 0, 0, 0, 1, which saves a
        // quarter of the buffer.
        const Mat4 t = glm::transpose(m);
        rows_.push_back(t[0]);
        rows_.push_back(t[1]);
        rows_.push_back(t[2]);
    }
    poseOf_[index] = base;
    return base;
}

void SkinnedRenderer::Upload() {
    // Within a frame rows are only appended, so an unchanged count means the GPU already has them,
    // as when a second camera shows only characters posed before.
    if (rows_.size() == uploadedRows_) return;
    glBindBuffer(GL_TEXTURE_BUFFER, jointBuffer_);
    const size_t bytes = rows_.size() * sizeof(Vec4);
    if (bytes > jointCapacity_) {
        // Growing at least twofold keeps reallocations rare: from 1000 bytes, a need of 1100 gives
        // 2000, while a need of 5000 gives 5000.
        jointCapacity_ = std::max(bytes, jointCapacity_ * 2);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(jointCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // A fresh store, so this frame's rows never wait for the last frame's draws.
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(jointCapacity_), nullptr, GL_STREAM_DRAW);
    }
    // All rows are sent again, not just the new ones, because the new store above starts without
    // contents and earlier characters' bases must stay valid.
    glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), rows_.data());
    glBindTexture(GL_TEXTURE_BUFFER, jointTexture_);
    // One RGBA32F texel holds one Vec4, so the shader's texelFetch index is simply the row number.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, jointBuffer_);
    uploadedRows_ = rows_.size();
}

// Fills items_ with the characters that pass the model, layer and frustum tests, and for shadows
// also the castShadows and reach tests. Posing comes last, so a character that is culled costs no
// skinning.
void SkinnedRenderer::Collect(const Camera& camera, const Frustum& frustum, Vec3 eye, bool coarsest) {
    const auto& all = SkinnedMeshRenderer::AllEnabled();
    // Poses are kept by place in the list, so a changed length drops them all. Rows already added
    // stay, and characters seen again get new ones after them.
    if (poseOf_.size() != all.size()) poseOf_.assign(all.size(), -1);  // a renderer came or went mid-frame
    items_.clear();
    const float tanHalfFov = std::tan(glm::radians(camera.fieldOfView) / 2);
    for (size_t i = 0; i < all.size(); ++i) {
        const SkinnedMeshRenderer& r = *all[i];
        if (!r.model || r.model->details.empty() || !camera.DrawsLayer(r.gameObject()->layer)) continue;
        if (coarsest && !r.castShadows) continue;
        const auto [centre, radius] = r.WorldBounds();
        if (frustum.Outside(centre, radius)) continue;
        // The radius is added so that a figure is dropped only when its whole sphere is out of
        // reach: with radius 1, one centred 60.5 m away still casts, one at 61.5 m does not.
        if (coarsest && glm::distance(eye, centre) > kCastReach + radius) continue;
        const int last =
            static_cast<int>(std::min(r.model->details.size(), size_t{SkinnedModel::kMaxDetails})) - 1;
        int detail = coarsest ? last : 0;
        // The share of the view's half height that the sphere covers. With a 60 degree field of
        // view (tangent 0.577) and radius 1, 10 m gives 0.17 and the full mesh, 20 m gives 0.087
        // and level 1, 30 m gives 0.058 and level 2. A narrower field raises the share and so the
        // detail. The floor avoids dividing by zero when the eye is at the centre.
        const float size = radius / std::max(glm::distance(eye, centre) * tanHalfFov, 1e-3f);
        while (!coarsest && size < kDetailSteps[detail] && detail < last) ++detail;
        const GLuint texture = r.material.mainTexture ? textures_.Get(*r.material.mainTexture) : 0;
        items_.push_back({r.model.get(), detail, texture, PoseOf(i, r), r.material.color});
    }
}

void SkinnedRenderer::Draw(const Camera& camera, const Frustum& frustum, const Lighting& light) {
    if (SkinnedMeshRenderer::AllEnabled().empty()) return;
    Collect(camera, frustum, light.eye, false);
    if (items_.empty()) return;
    // Uniforms belong to a program and the batches may use either form, so both lit programs get
    // the full set.
    for (size_t i = 0; i < 2; ++i) {
        const Locations& l = loc_[i];
        programs_[i].Use();
        glUniformMatrix4fv(l.viewProjection, 1, GL_FALSE, glm::value_ptr(light.viewProjection));
        glUniform3fv(l.eye, 1, glm::value_ptr(light.eye));
        glUniform3fv(l.lightDirection, 1, glm::value_ptr(light.lightDirection));
        glUniform3fv(l.lightColor, 1, glm::value_ptr(light.lightColor));
        glUniform3fv(l.ambient, 1, glm::value_ptr(light.ambient));
        glUniform3fv(l.fogColor, 1, glm::value_ptr(light.fogColor));
        glUniform2fv(l.fogRange, 1, glm::value_ptr(light.fogRange));
        // Texture units: 0 for the picture, 1 for the joint rows, 2 for the shadow map. DrawItems
        // binds the first two; the shadow map has to be bound to unit 2 by the caller.
        glUniform1i(l.texture, 0);
        glUniform1i(l.joints, 1);
        glUniform1i(l.shadow, 2);
        glUniform1i(l.shadowOn, light.shadowOn);
        glUniformMatrix4fv(l.shadowMatrix, 1, GL_FALSE, glm::value_ptr(light.shadowMatrix));
    }
    DrawItems(programs_, loc_);
}

// The camera supplies the layers and the point the casting reach is measured from, while `frustum`
// and the matrix belong to the sun.
void SkinnedRenderer::DrawDepth(const Camera& camera, const Frustum& frustum,
                                const Mat4& lightViewProjection) {
    if (SkinnedMeshRenderer::AllEnabled().empty()) return;
    // A shadow needs no detail: every character near enough casts by its coarsest mesh.
    Collect(camera, frustum, camera.transform().position(), true);
    if (items_.empty()) return;
    for (size_t i = 2; i < 4; ++i) {
        programs_[i].Use();
        glUniformMatrix4fv(loc_[i].viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glUniform1i(loc_[i].joints, 1);
    }
    // Shifting both arrays by two lets DrawItems choose between four joints and one exactly as in
    // the lit pass.
    DrawItems(programs_ + 2, loc_ + 2);
}

void SkinnedRenderer::DrawItems(const GlProgram* programs, const Locations* loc) {
    auto batch = [](const Item& a) { return std::tuple(a.model, a.detail, a.texture); };
    // Sorting brings equal model, detail and texture together. The instances are then written in
    // the same order, so each run of items is one unbroken slice of the instance buffer.
    std::sort(items_.begin(), items_.end(),
              [&](const Item& a, const Item& b) { return batch(a) < batch(b); });
    instances_.clear();
    for (const Item& item : items_) instances_.push_back({item.base, item.tint});
    // Has to follow Collect, which may have appended rows, and come before the draws that read
    // them.
    Upload();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, jointTexture_);
    glActiveTexture(GL_TEXTURE0);
    size_t start = 0;
    while (start < items_.size()) {
        // Finds the end of the run: with keys A, A, B the first pass draws items 0 to 1 and the
        // second item 2.
        size_t end = start + 1;
        while (end < items_.size() && batch(items_[end]) == batch(items_[start])) ++end;
        const Item& head = items_[start];
        const Mesh& mesh = MeshesOf(*head.model)[static_cast<size_t>(head.detail)];
        const size_t form = mesh.oneJoint ? 1 : 0;
        programs[form].Use();
        glBindTexture(GL_TEXTURE_2D, head.texture);
        glUniform1i(loc[form].useTexture, head.texture != 0);
        glBindVertexArray(mesh.vao);
        // The instance attributes start at this run's first instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // OpenGL 3.3 has no draw call with a first instance, so the attribute offsets are moved
        // instead. This comes after MeshesOf, which binds other buffers when it builds a mesh.
        glVertexAttribIPointer(kBase, 1, GL_INT, sizeof(Instance), Offset(start * sizeof(Instance)));
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(start * sizeof(Instance) + offsetof(Instance, tint)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        start = end;
    }
    glBindVertexArray(0);
}
