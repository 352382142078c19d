#include "host/desktop/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>

#include "host/desktop/Frustum.h"
#include "host/desktop/TextureCache.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scenery.h"

namespace {
// Two forms of one shader: lit per pixel (round and textured shapes), and lit per vertex
// for untextured flat-faced shapes, whose faces each have one normal, so the same light
// costs the software renderer no per-pixel work and two fewer interpolated values.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
#ifdef LIT_PER_VERTEX
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vSunlight;  // what the sun adds where nothing shades it
#else
out vec3 vNormal;
out vec2 vUv;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#ifdef LIT_PER_VERTEX
    vec3 n = normalize(iNormal * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vColor = vec4(iColor.rgb * uAmbient, iColor.a);
    vSunlight = iColor.rgb * uLightColor * diffuse;
#else
    vNormal = iNormal * aNormal;
    // Pictures are stored top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = iColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end in metres
uniform sampler2DShadow uShadow;
uniform mat4 uShadowMatrix;  // world to the shadow map
uniform bool uShadowOn;
// 1 where the sun reaches, 0 in shadow (a fraction on soft edges).
float Sunlit() {
    if (!uShadowOn) return 1.0;
    vec4 s = uShadowMatrix * vec4(vWorld, 1.0);
    return texture(uShadow, s.xyz);
}
#ifdef LIT_PER_VERTEX
in vec3 vSunlight;
#else
in vec3 vNormal;
in vec2 vUv;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uUseTexture;
uniform sampler2D uTexture;
uniform float uTiling;  // > 0: the picture repeats every uTiling metres of the world
uniform bool uTerrain;  // the landscape: uTexture holds its colour and, in alpha, its rock
uniform bool uDetailOn;
uniform sampler2D uDetail;  // the place's grain: red soft ground, green rock, blue wide patches
#endif
out vec4 outColor;
void main() {
#ifdef LIT_PER_VERTEX
    vec4 base = vColor;
    // Faces turned from the sun have no sunlight to shade: no lookup.
    vec3 lit = base.rgb + (vSunlight == vec3(0.0) ? vec3(0.0) : vSunlight * Sunlit());
#else
    vec4 base = vColor;
    vec3 n = normalize(vNormal);
    if (uUseTexture && uTiling > 0.0) {
        // Mapped along the face's main axis: sides take the left half, tops the right.
        vec3 a = abs(n);
        bool top = a.y > a.x && a.y > a.z;
        vec2 uv = (top ? vWorld.xz : a.x > a.z ? vWorld.zy : vWorld.xy) / uTiling;
        uv.y = -uv.y;  // pictures are stored top row first
        vec2 cell = vec2((fract(uv.x) + (top ? 1.0 : 0.0)) * 0.5, uv.y);
        base *= textureGrad(uTexture, cell, dFdx(uv) * vec2(0.5, 1.0), dFdy(uv) * vec2(0.5, 1.0));
        // Wide ground and roofs vary in patches far larger than their picture, so the tile's
        // repeat does not show across them.
        if (top && uDetailOn) base.rgb *= 0.7 + 0.6 * texture(uDetail, vWorld.xz * 0.043).b;
    } else if (uTerrain) {
        // The colour of the place's materials blended by height and slope, a few metres a
        // texel, and up close the grain of soft ground or of rock by the rock's share.
        vec4 ground = texture(uTexture, vUv);
        vec2 grain = texture(uDetail, vWorld.xz * 0.33).rg;
        base.rgb *= ground.rgb * (0.4 + 1.2 * mix(grain.r, grain.g, ground.a));
    } else if (uUseTexture) {
        base *= texture(uTexture, vUv);
    }
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * (diffuse > 0.0 ? diffuse * Sunlit() : 0.0));
#endif
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

std::string Source(const char* body, bool litPerVertex) {
    return std::string("#version 330 core\n") + (litPerVertex ? "#define LIT_PER_VERTEX\n" : "") + body;
}

// The shader divides by the fog's depth; a reversed or empty range becomes a sharp edge.
constexpr float kMinFogDepth = 0.01f;
// Round shapes smaller than this fraction of the view's half height use the coarse mesh,
// and under the second (a head a few pixels high) the tiny one.
constexpr float kCoarseBelow = 0.04f;
constexpr float kTinyBelow = 0.012f;
constexpr float kGroundRadius = 40;  // metres

Vec3 Rgb(Color c, float scale = 1) { return Vec3(c.r, c.g, c.b) * scale; }

bool FlatFaced(PrimitiveShape shape) {
    return shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane;
}

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// The sphere around a renderer's shape in the world: centre and radius.
std::pair<Vec3, float> WorldBounds(const MeshRenderer& r) {
    const Mat4& model = r.transform().localToWorldMatrix();
    return {Vec3(model[3]), PrimitiveMeshes::BoundingRadius(r.shape) * MaxScale(model)};
}

// Widens `lo`..`hi` (normalised device x, y) to the screen a sphere can cover, seen from a
// view with those projection scales; a sphere reaching the near plane may cover it all.
void GrowScreenBounds(Vec2& lo, Vec2& hi, const Mat4& view, Vec2 scale, float nearPlane, Vec3 centre,
                      float radius) {
    const Vec3 v(view * Vec4(centre, 1));
    if (v.z - radius <= nearPlane) {
        lo = Vec2(-1);
        hi = Vec2(1);
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Over the box around the sphere (depth > 0) the ratio to depth is extreme at its corners.
        const float low = v[axis] - radius, high = v[axis] + radius;
        lo[axis] =
            std::min({lo[axis], scale[axis] * low / (v.z - radius), scale[axis] * low / (v.z + radius)});
        hi[axis] =
            std::max({hi[axis], scale[axis] * high / (v.z - radius), scale[axis] * high / (v.z + radius)});
    }
}

PrimitiveMeshes::Instance MakeInstance(const MeshRenderer& r) {
    PrimitiveMeshes::Instance in;
    in.model = r.transform().localToWorldMatrix();
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(in.model)));
    for (int c = 0; c < 3; ++c) in.normalColumns[c] = normal[c];
    in.color = r.material.color;
    return in;
}
}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      program_(Source(kVertexShader, false).c_str(), Source(kFragmentShader, false).c_str()),
      flatProgram_(Source(kVertexShader, true).c_str(), Source(kFragmentShader, true).c_str()),
      skinned_(textures) {
    if (!program_.ok() || !flatProgram_.ok()) return;
    loc_ = LocationsOf(program_);
    flatLoc_ = LocationsOf(flatProgram_);
}

SceneRenderer::~SceneRenderer() { ReleaseSceneTarget(); }

// The camera's fog, or the shown place's own for a camera that clears to its sky, brought
// in to the draw distance (its start by the same share).
Vec2 SceneRenderer::FogRange(const Camera& camera) const {
    float start = camera.fogStart, end = camera.fogEnd;
    const Scenery* scenery = Scenery::main();
    if (camera.clearFlags == CameraClearFlags::Skybox && scenery && scenery->landscape &&
        scenery->landscape->fogEnd > 0) {
        start = scenery->landscape->fogStart;
        end = scenery->landscape->fogEnd;
    }
    if (end > drawDistance_) {
        start *= drawDistance_ / end;
        end = drawDistance_;
    }
    start = std::max(start, 0.0f);
    return Vec2(start, std::max(end, start + kMinFogDepth));
}

void SceneRenderer::ReleaseSceneTarget() {
    glDeleteFramebuffers(1, &target_.framebuffer);
    glDeleteRenderbuffers(1, &target_.color);
    glDeleteRenderbuffers(1, &target_.depth);
    target_ = SceneTarget{};
}

// The world's framebuffer at `width` x `height`, made or remade when the size changes.
void SceneRenderer::BindSceneTarget(int width, int height) {
    if (target_.width != width || target_.height != height) {
        ReleaseSceneTarget();
        target_.width = width;
        target_.height = height;
        glGenFramebuffers(1, &target_.framebuffer);
        glGenRenderbuffers(1, &target_.color);
        glGenRenderbuffers(1, &target_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
}

SceneRenderer::Locations SceneRenderer::LocationsOf(const GlProgram& p) {
    return {p.Uniform("uViewProjection"), p.Uniform("uEye"),        p.Uniform("uLightDirection"),
            p.Uniform("uLightColor"),     p.Uniform("uAmbient"),    p.Uniform("uFogColor"),
            p.Uniform("uFogRange"),       p.Uniform("uUseTexture"), p.Uniform("uTexture"),
            p.Uniform("uTiling"),         p.Uniform("uShadow"),     p.Uniform("uShadowMatrix"),
            p.Uniform("uShadowOn"),       p.Uniform("uTerrain"),    p.Uniform("uDetail"),
            p.Uniform("uDetailOn")};
}

void SceneRenderer::Render(int width, int height) {
    glViewport(0, 0, width, height);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    cameras_.assign(Camera::AllEnabled().begin(), Camera::AllEnabled().end());
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras_.empty()) {
        // Nothing looks at the world (a menu scene): a plain backdrop behind the widgets.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const int scaledWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale_)));
    const int scaledHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
    if (scaledWidth == width && scaledHeight == height) {
        width_ = width;
        height_ = height;
        RenderCameras(aspect);
        return;
    }
    // Drawn small, then scaled up over the whole drawable; its depth is not needed after.
    GLint drawable = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawable);
    BindSceneTarget(scaledWidth, scaledHeight);
    glViewport(0, 0, scaledWidth, scaledHeight);
    width_ = scaledWidth;
    height_ = scaledHeight;
    RenderCameras(aspect);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawable));
    glBlitFramebuffer(0, 0, scaledWidth, scaledHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawable));
    glViewport(0, 0, width, height);
}

void SceneRenderer::RenderCameras(float aspect) {
    program_.Use();
    glUniform1i(loc_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    // The world is left-handed, so a face wound counter-clockwise about its outward normal
    // appears clockwise on screen.
    glFrontFace(GL_CW);
    skinned_.BeginFrame();
    RenderShadows();
    for (size_t i = 0; i < cameras_.size(); ++i) {
        const bool depthReadLater =
            std::any_of(cameras_.begin() + static_cast<std::ptrdiff_t>(i) + 1, cameras_.end(),
                        [](const Camera* c) { return c->clearFlags == CameraClearFlags::Nothing; });
        RenderCamera(*cameras_[i], aspect, depthReadLater);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Clear(const Camera& camera, const Mat4& view, const Mat4& projection,
                          bool depthReadLater) {
    // A clear honours the depth write mask, which the previous camera's translucent pass
    // left off: without this the next camera's depth keeps the last one's world in front.
    glDepthMask(GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn over every pixel the world leaves at the far plane, so the
            // colour needs no clearing: a full-screen pass less for the software renderer.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Color:
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            if (depthReadLater)
                glClear(GL_DEPTH_BUFFER_BIT);
            else
                ClearDepthUnderItems(view, projection, std::max(camera.nearClipPlane, 0.001f));
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// A camera that clears only depth draws over the ones before it (the held rifle over the
// world). When no later camera reads its depth, only the screen its own shapes can cover
// needs clearing, and none when it draws nothing: less full-screen work for a software
// renderer.
void SceneRenderer::ClearDepthUnderItems(const Mat4& view, const Mat4& projection, float nearPlane) {
    Vec2 lo(1), hi(-1);
    const Vec2 scale(projection[0][0], projection[1][1]);
    for (const std::vector<DrawItem>* items : {&opaque_, &translucent_})
        for (const DrawItem& item : *items) {
            const auto [centre, radius] = WorldBounds(*item.renderer);
            GrowScreenBounds(lo, hi, view, scale, nearPlane, centre, radius);
        }
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    // A pixel of margin on each side for the rasteriser's rounding.
    auto pixel = [](float ndc, int size, float margin) {
        return std::clamp(static_cast<int>(std::floor((ndc + 1) / 2 * static_cast<float>(size) + margin)), 0,
                          size);
    };
    const int x0 = pixel(lo.x, width_, -1), x1 = pixel(hi.x, width_, 2);
    const int y0 = pixel(lo.y, height_, -1), y1 = pixel(hi.y, height_, 2);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::RenderCamera(const Camera& camera, float aspect, bool depthReadLater) {
    const Transform& t = camera.transform();
    const Vec3 eye = t.position();
    // The camera's frame without scale: right, up, forward are +X, +Y, +Z of view space.
    const Mat4 view = glm::lookAtLH(eye, eye + t.forward(), t.up());
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(std::min(camera.farClipPlane, drawDistance_), nearPlane + 0.01f);
    const Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, nearPlane, farPlane);
    const Mat4 viewProjection = projection * view;
    const bool skybox = camera.clearFlags == CameraClearFlags::Skybox;
    const Scenery* scenery = Scenery::main();
    const auto& clouds = scenery ? scenery->landscape->sky.clouds : nullptr;
    const SkyRenderer::Colors sky = SkyRenderer::ColorsFor(camera, clouds ? textures_.Get(*clouds) : 0);
    SetLighting(camera, viewProjection, eye, skybox ? sky.horizon : Rgb(camera.backgroundColor));

    CollectItems(camera, viewProjection, eye);
    Clear(camera, view, projection, depthReadLater);
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key > b.key; });
    instances_.clear();
    for (const DrawItem& item : opaque_) instances_.push_back(MakeInstance(*item.renderer));
    for (const DrawItem& item : translucent_) instances_.push_back(MakeInstance(*item.renderer));
    if (!instances_.empty()) meshes_.UploadInstances(instances_.data(), instances_.size());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(opaque_, 0);
    skinned_.Draw(camera, Frustum(viewProjection), lighting_);
    program_.Use();
    if (skybox) DrawWorldBackdrop(camera, view, projection, sky);
    if (!translucent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(translucent_, opaque_.size());
    }
    flares_.Draw(camera, viewProjection, camera.fieldOfView, aspect);
}

void SceneRenderer::DrawWorldBackdrop(const Camera& camera, const Mat4& view, const Mat4& projection,
                                      const SkyRenderer::Colors& sky) {
    const Scenery* scenery = Scenery::main();
    const bool shown = scenery && camera.DrawsLayer(scenery->gameObject()->layer);
    const LandscapeRenderer::Uniforms uniforms{loc_.useTexture, loc_.terrain, loc_.fogRange};
    if (shown)
        landscape_.Draw(scenery->landscape.data, Frustum(projection * view), camera.transform().position(),
                        uniforms);
    const Light* light = Light::main();
    sky_.Draw(sky, view, projection, light ? -light->direction() : Vec3(0, 1, 0));
    program_.Use();
    if (shown) landscape_.DrawRidges(FogRange(camera), uniforms);
}

void SceneRenderer::SetLighting(const Camera& camera, const Mat4& viewProjection, Vec3 eye, Vec3 fogColor) {
    const Light* light = Light::main();
    const Vec3 direction = light ? light->direction() : Vec3(0, -1, 0);
    const Vec3 lightColor = (light ? Rgb(light->color, light->intensity) : Vec3(0)) * brightness_;
    // Without a light the scene still shows its shapes under a neutral ambient.
    const Vec3 ambient = (light ? Rgb(light->ambientColor) : Vec3(0.6f)) * brightness_;
    const Vec2 range = FogRange(camera);
    const float fogStart = range.x, fogEnd = range.y;
    lighting_ = {viewProjection,         eye,       direction,    lightColor, ambient, fogColor,
                 Vec2(fogStart, fogEnd), shadowOn_, shadowLookup_};
    // Looked up first: a picture loaded now is bound to the active unit as it is made.
    const Scenery* scenery = Scenery::main();
    const auto& grain = scenery ? scenery->landscape->terrain.detail : nullptr;
    const GLuint detail = grain ? textures_.Get(*grain) : 0;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    glActiveTexture(GL_TEXTURE0 + kDetailUnit);
    glBindTexture(GL_TEXTURE_2D, detail);
    glActiveTexture(GL_TEXTURE0);
    for (auto [program, loc] : {std::pair(&flatProgram_, &flatLoc_), std::pair(&program_, &loc_)}) {
        program->Use();
        glUniform1i(loc->shadow, kShadowUnit);
        glUniform1i(loc->detail, kDetailUnit);
        glUniform1i(loc->detailOn, detail != 0);
        glUniform1i(loc->shadowOn, shadowOn_);
        glUniformMatrix4fv(loc->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowLookup_));
        glUniformMatrix4fv(loc->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(loc->eye, 1, glm::value_ptr(eye));
        glUniform3fv(loc->lightDirection, 1, glm::value_ptr(direction));
        glUniform3fv(loc->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(loc->ambient, 1, glm::value_ptr(ambient));
        glUniform3fv(loc->fogColor, 1, glm::value_ptr(fogColor));
        glUniform2f(loc->fogRange, fogStart, fogEnd);
    }
}

// The sun's shadow map, once a frame, round where the first camera that clears to the sky
// (the world's view) looks: the level's opaque shapes cast, and on High the characters.
void SceneRenderer::RenderShadows() {
    // Every second frame: the shaders read the last map through its own lookup, so the
    // level's shadows stay put and a moving character's trails by a frame.
    if (shadowOn_ && ++shadowAge_ < kShadowRedrawEvery) return;
    shadowAge_ = 0;
    shadowOn_ = false;
    const Light* light = Light::main();
    const auto world = std::find_if(cameras_.begin(), cameras_.end(), [](const Camera* c) {
        return c->clearFlags == CameraClearFlags::Skybox;
    });
    if (!light || world == cameras_.end()) return;
    const Camera& camera = **world;
    Vec3 ahead = camera.transform().forward();
    ahead.y = 0;
    const float along = glm::length(ahead) > 1e-3f ? ShadowMap::kHalfSize * 0.6f : 0;
    const Vec3 focus = camera.transform().position() + (along > 0 ? glm::normalize(ahead) * along : Vec3(0));
    if (!shadow_.Begin(focus, light->direction())) return;
    const Frustum frustum(shadow_.lightViewProjection());
    casters_.clear();
    for (MeshRenderer* r : MeshRenderer::AllEnabled()) {
        if (!r->castShadows || r->material.color.a < 0.999f || !camera.DrawsLayer(r->gameObject()->layer))
            continue;
        const auto [centre, radius] = WorldBounds(*r);
        if (!frustum.Outside(centre, radius)) casters_.push_back(r);
    }
    std::sort(casters_.begin(), casters_.end(),
              [](const MeshRenderer* a, const MeshRenderer* b) { return a->shape < b->shape; });
    instances_.clear();
    for (const MeshRenderer* r : casters_) instances_.push_back(MakeInstance(*r));
    if (!instances_.empty()) {
        meshes_.UploadInstances(instances_.data(), instances_.size());
        shadow_.depthProgram().Use();
        glUniformMatrix4fv(shadow_.depthViewProjection(), 1, GL_FALSE,
                           glm::value_ptr(shadow_.lightViewProjection()));
        for (size_t start = 0; start < casters_.size();) {
            size_t end = start + 1;
            while (end < casters_.size() && casters_[end]->shape == casters_[start]->shape) ++end;
            const int detail = FlatFaced(casters_[start]->shape) ? 0 : 1;
            meshes_.Draw(casters_[start]->shape, detail, start, end - start);
            start = end;
        }
    }
    if (shadow_.quality() == ShadowQuality::High)
        skinned_.DrawDepth(camera, frustum, shadow_.lightViewProjection());
    shadow_.End(width_, height_);
    shadowOn_ = true;
    shadowLookup_ = shadow_.Lookup();
}

void SceneRenderer::CollectItems(const Camera& camera, const Mat4& viewProjection, Vec3 eye) {
    opaque_.clear();
    translucent_.clear();
    const Frustum frustum(viewProjection);
    const float tanHalfFov = std::tan(glm::radians(camera.fieldOfView) / 2);
    for (MeshRenderer* r : MeshRenderer::AllEnabled()) {
        if (!camera.DrawsLayer(r->gameObject()->layer)) continue;
        const auto [centre, radius] = WorldBounds(*r);
        if (frustum.Outside(centre, radius)) continue;
        const float distance = glm::distance(eye, centre);
        const float viewHalfHeight = distance * tanHalfFov;
        if (radius < r->cullBelow * viewHalfHeight) continue;
        const int detail = FlatFaced(r->shape)                      ? 0
                           : radius < kTinyBelow * viewHalfHeight   ? 2
                           : radius < kCoarseBelow * viewHalfHeight ? 1
                                                                    : 0;
        const GLuint texture = r->material.mainTexture ? textures_.Get(*r->material.mainTexture) : 0;
        const uint64_t depth = std::bit_cast<uint32_t>(distance);
        if (r->material.color.a < 0.999f) {
            translucent_.push_back({depth, r, texture, detail});
        } else {
            // The ground and other shapes wider than kGroundRadius go after what stands on
            // them, so the depth test spares their hidden pixels.
            const uint64_t ground = radius > kGroundRadius ? 1 : 0;
            const uint64_t key = (ground << 63) | (static_cast<uint64_t>(r->shape) << 60) |
                                 (static_cast<uint64_t>(detail) << 58) |
                                 (static_cast<uint64_t>(texture & 0x03FFFFFF) << 32) | depth;
            opaque_.push_back({key, r, texture, detail});
        }
    }
}

// An instanced draw renders its instances in order, so a run of neighbours keeps the
// translucent pass's back-to-front order too.
void SceneRenderer::DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance) {
    size_t start = 0;
    while (start < items.size()) {
        size_t end = start + 1;
        const DrawItem& head = items[start];
        const float tiling = head.texture ? head.renderer->material.tiling : 0;
        while (end < items.size() && items[end].renderer->shape == head.renderer->shape &&
               items[end].detail == head.detail && items[end].texture == head.texture &&
               (!head.texture || items[end].renderer->material.tiling == tiling))
            ++end;
        if (head.texture == 0 && FlatFaced(head.renderer->shape)) {
            flatProgram_.Use();
        } else {
            program_.Use();
            glUniform1i(loc_.useTexture, head.texture != 0);
            glUniform1f(loc_.tiling, tiling);
        }
        glBindTexture(GL_TEXTURE_2D, head.texture);
        meshes_.Draw(head.renderer->shape, head.detail, firstInstance + start, end - start);
        start = end;
    }
    program_.Use();
    glUniform1f(loc_.tiling, 0);  // the landscape maps its picture once
}
