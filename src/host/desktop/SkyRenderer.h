#pragma once
#include <epoxy/gl.h>

#include <string>

#include "host/desktop/GlProgram.h"
#include "platform/math/MathTypes.h"

class Camera;

// The sky behind the world of a camera that clears to it: a gradient from the horizon up
// to the zenith and the sun's disc opposite the light's direction. Drawn after the opaque
// world at the far plane, so only the pixels nothing covers are shaded.
class SkyRenderer {
public:
    struct Colors {
        Vec3 zenith;
        Vec3 horizon;
        Vec3 sun;
        float sunSize;      // the disc's radius, degrees
        GLuint clouds = 0;  // a repeating picture; 0: a clear sky
        float cloudCover = 0;
        Vec3 cloudColor{1};
    };

    SkyRenderer();
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;
    bool ok() const { return program_.ok(); }
    const std::string& error() const { return program_.error(); }

    // The place's sky when a scenery is shown, else one made from the camera's background.
    // `cloudTexture` is the place's cloud picture as a texture (0 for none).
    static Colors ColorsFor(const Camera& camera, GLuint cloudTexture);
    // `view` and `projection` of the camera; `sunDirection` points towards the sun.
    void Draw(const Colors& colors, const Mat4& view, const Mat4& projection, Vec3 sunDirection);

private:
    GlProgram program_;
    GLuint emptyVao_ = 0;  // the triangle comes from the vertex index alone
    struct Locations {
        GLint inverseViewProjection, zenith, horizon, sun, sunDirection, sunCos, clouds, cloudCover,
            cloudColor;
    } loc_{};
};
