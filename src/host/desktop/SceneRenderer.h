#pragma once
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/desktop/FlareRenderer.h"
#include "host/desktop/GlProgram.h"
#include "host/desktop/LandscapeRenderer.h"
#include "host/desktop/PrimitiveMeshes.h"
#include "host/desktop/ShadowMap.h"
#include "host/desktop/SkinnedRenderer.h"
#include "host/desktop/SkyRenderer.h"

class Camera;
class MeshRenderer;
class TextureCache;

// Draws the 3D world: every enabled camera in ascending depth, each with its field of
// view, clip planes, clear flags and layer mask, over the whole drawable. Mesh renderers
// outside the view are skipped; the rest are batched by shape, detail level and texture
// into instanced draws, near to far so hidden surfaces are rejected early; translucent
// ones are drawn after, back to front. Lighting: the main directional light plus ambient (per
// vertex on untextured flat-faced shapes, per pixel on the rest), and distance fog towards
// the camera's background colour. A camera that clears to the sky also draws the
// shown place's landscape and then the sky (whose horizon is then the fog's colour).
// Flares (bright points: a scope's glint) come last, added on and never fogged.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool ok() const {
        return program_.ok() && flatProgram_.ok() && sky_.ok() && skinned_.ok() && shadow_.ok() &&
               flares_.ok();
    }
    const std::string& error() const {
        return !program_.ok()       ? program_.error()
               : !flatProgram_.ok() ? flatProgram_.error()
               : !skinned_.ok()     ? skinned_.error()
               : !shadow_.ok()      ? shadow_.error()
               : !flares_.ok()      ? flares_.error()
                                    : sky_.error();
    }
    // The sun's shadows: off, low (the level's shapes, hard edges) or high (characters too,
    // soft edges); takes effect from the next frame.
    void SetShadowQuality(ShadowQuality quality) {
        shadow_.SetQuality(quality);
        shadowAge_ = kShadowRedrawEvery;  // redrawn at once
    }
    ShadowQuality shadowQuality() const { return shadow_.quality(); }

    // The share (0..1] of the drawable's width and height the world is drawn at, scaled up
    // to it after: fewer pixels for a weak machine; what is drawn after (the widgets) stays
    // sharp.
    void SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.01f, 1.0f); }
    // Metres the world is seen to: the far plane and the fog's end come no farther, and
    // characters and props beyond it are not drawn (the horizon's hills still are).
    void SetDrawDistance(float metres) { drawDistance_ = std::max(metres, 1.0f); }

    // Draws into the currently bound framebuffer of `width` x `height` pixels.
    void Render(int width, int height);
    // The player's brightness: a factor on the light and ambient of what is lit (not the sky).
    void SetBrightness(float factor) { brightness_ = factor; }

private:
    float brightness_ = 1;
    float renderScale_ = 1;
    float drawDistance_ = 1e9f;
    // The world's own framebuffer while it is drawn below the drawable's size.
    struct SceneTarget {
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    SceneTarget target_;
    void BindSceneTarget(int width, int height);
    void ReleaseSceneTarget();
    void RenderCameras(float aspect);
    Vec2 FogRange(const Camera& camera) const;
    struct DrawItem {
        uint64_t key;  // opaque: ground last, shape, detail, texture, then near to far; translucent: distance
        MeshRenderer* renderer;
        GLuint texture;
        int detail;
    };
    // `depthReadLater`: a later camera draws on this one's depth (it clears nothing).
    void RenderCamera(const Camera& camera, float aspect, bool depthReadLater);
    void Clear(const Camera& camera, const Mat4& view, const Mat4& projection, bool depthReadLater);
    void ClearDepthUnderItems(const Mat4& view, const Mat4& projection, float nearPlane);
    // Gathers the renderers the camera sees (layer mask, view frustum).
    void CollectItems(const Camera& camera, const Mat4& viewProjection, Vec3 eye);
    void DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance);
    void SetLighting(const Camera& camera, const Mat4& viewProjection, Vec3 eye, Vec3 fogColor);
    void RenderShadows();
    // The landscape and the sky of a camera that clears to the sky, after its opaque world.
    void DrawWorldBackdrop(const Camera& camera, const Mat4& view, const Mat4& projection,
                           const SkyRenderer::Colors& sky);

    struct Locations {
        GLint viewProjection, eye, lightDirection, lightColor, ambient, fogColor, fogRange, useTexture,
            texture, tiling, shadow, shadowMatrix, shadowOn, terrain, detail, detailOn;
    };
    static Locations LocationsOf(const GlProgram& program);

    TextureCache& textures_;
    GlProgram program_;      // lit per pixel; the landscape draws with it too
    GlProgram flatProgram_;  // lit per vertex: untextured boxes and planes
    PrimitiveMeshes meshes_;
    SkyRenderer sky_;
    LandscapeRenderer landscape_;
    SkinnedRenderer skinned_;
    ShadowMap shadow_;
    FlareRenderer flares_;
    static constexpr GLint kShadowUnit = 2;       // texture unit of the shadow map
    static constexpr GLint kDetailUnit = 3;       // and of the shown place's ground grain
    bool shadowOn_ = false;                       // a shadow map is drawn for the frame
    static constexpr int kShadowRedrawEvery = 2;  // frames
    int shadowAge_ = 0;                           // frames since the map was drawn
    Mat4 shadowLookup_{1};
    std::vector<MeshRenderer*> casters_;
    SkinnedRenderer::Lighting lighting_{};  // the current camera's, for the skinned characters
    Locations loc_{};
    Locations flatLoc_{};
    // Reused every frame so drawing does not allocate once they have grown.
    std::vector<Camera*> cameras_;
    int width_ = 0, height_ = 0;  // of the drawable
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> translucent_;
    std::vector<PrimitiveMeshes::Instance> instances_;
};
