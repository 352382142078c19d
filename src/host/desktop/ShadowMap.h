#pragma once
#include <epoxy/gl.h>

#include <string>

#include "host/desktop/GlProgram.h"
#include "platform/math/MathTypes.h"

// How the sun's shadows are drawn: not at all (characters keep their ground discs), Low
// (the level's shapes cast into a small map, hard edges: for weak machines), or High (a
// larger map, characters cast too, edges softened by filtered depth comparison).
enum class ShadowQuality { Off, Low, High };

// The sun's shadow map: the depth of the shadow casters seen from the sun, over a square of
// the world round where the view looks, which the scene's shaders compare against.
class ShadowMap {
public:
    static constexpr float kHalfSize = 110;  // metres either way of the focus
    static constexpr float kDepth = 400;     // metres of the sun's view

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    bool ok() const { return depthProgram_.ok(); }
    const std::string& error() const { return depthProgram_.error(); }

    void SetQuality(ShadowQuality quality);
    ShadowQuality quality() const { return quality_; }

    // Points the sun's view at `focus` (the light travels along `lightDirection`), binds the
    // map and clears it; false (nothing bound) when shadows are off.
    bool Begin(Vec3 focus, Vec3 lightDirection);
    // Back to the drawable of `width` x `height`.
    void End(int width, int height);

    const Mat4& lightViewProjection() const { return lightViewProjection_; }
    // World position to the map's texture coordinates and depth (0..1).
    Mat4 Lookup() const;
    GLuint texture() const { return texture_; }
    // The depth program for the primitives (their instanced model matrices).
    const GlProgram& depthProgram() const { return depthProgram_; }
    GLint depthViewProjection() const { return depthViewProjection_; }

private:
    void Allocate(int size);

    ShadowQuality quality_ = ShadowQuality::High;
    int size_ = 0;
    GLuint framebuffer_ = 0, texture_ = 0;
    GlProgram depthProgram_;
    GLint depthViewProjection_ = -1;
    GLint previous_ = 0;  // the framebuffer drawn into before the map
    Mat4 lightViewProjection_{1};
};
