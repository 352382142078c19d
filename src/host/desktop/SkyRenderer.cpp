/*
 * Paints the sky as one screen-filling triangle whose colour depends only on the view direction.
 * ColorsFor picks the palette, from the scenery or from the camera's background, and Draw turns it
 * into uniforms and draws behind whatever is already in the depth buffer. Draw leaves depth
 * testing at GL_LESS with depth writes on, whatever they were before.
 */
#include "host/desktop/SkyRenderer.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Scenery.h"

namespace {
// Corners at -1 and 3 make a triangle that covers the whole -1 to 1 square; the parts outside are
// clipped.
const char* kVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;  // of the view's rotation only
out vec4 vFar;
void main() {
    // One triangle over the whole screen at the far plane, wound clockwise on screen as
    // the scene's front faces are.
    vec2 p = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
    // The far point is linear in the screen position and w is 1 at every corner, so
    // interpolating it gives each pixel exactly its own: no matrix per pixel.
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root lifts the zenith colour quickly: at an upward component of 0.25 the sky is
// already halfway to it. fwidth gives the change of the sun's dot product across a pixel, so the
// disc's edge stays about as soft at any resolution.
const char* kFragmentShader = R"(#version 330 core
in vec4 vFar;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSun;
uniform vec3 uSunDirection;
uniform float uSunCos;
uniform sampler2D uClouds;
uniform float uCloudCover;  // 0: no clouds (the picture is not read)
uniform vec3 uCloudColor;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));  // a square root costs less than a pow
    float toSun = dot(dir, uSunDirection);
    // The glow's whole powers by squaring: the software renderer pays for every pow.
    float s = max(toSun, 0.0);
    float s3 = s * s * s;
    float s6 = s3 * s3;
    float s12 = s6 * s6;
    float s48 = s12 * s12 * s12 * s12;
    sky += uSun * (0.22 * s48 + 0.08 * s6);
    float edge = fwidth(toSun) + 1e-5;
    sky = mix(sky, uSun, smoothstep(uSunCos - edge, uSunCos + edge, toSun));
    if (uCloudCover > 0.0 && dir.y > 0.01) {
        // A layer high over the place: far clouds crowd toward the horizon and fade into it.
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.18;
        float thick = texture(uClouds, uv).a * uCloudCover * smoothstep(0.01, 0.2, dir.y);
        vec3 lit = mix(uHorizon, uCloudColor, 0.55 + 0.45 * up) + uSun * 0.15 * s6;
        sky = mix(sky, lit, thick);
    }
    outColor = vec4(sky, 1.0);
}
)";

Vec3 Rgb(Color c) { return Vec3(c.r, c.g, c.b); }
}  // namespace

SkyRenderer::SkyRenderer() : program_(kVertexShader, kFragmentShader) {
    if (!program_.ok()) return;
    // A core profile refuses to draw without a bound vertex array, even when no attribute is read.
    glGenVertexArrays(1, &emptyVao_);
    loc_ = {program_.Uniform("uInverseViewProjection"),
            program_.Uniform("uZenith"),
            program_.Uniform("uHorizon"),
            program_.Uniform("uSun"),
            program_.Uniform("uSunDirection"),
            program_.Uniform("uSunCos"),
            program_.Uniform("uClouds"),
            program_.Uniform("uCloudCover"),
            program_.Uniform("uCloudColor")};
}

SkyRenderer::~SkyRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

// Without a cloud texture the cover is forced to 0, so the shader skips its cloud branch whatever
// the scenery asks for.
SkyRenderer::Colors SkyRenderer::ColorsFor(const Camera& camera, GLuint cloudTexture) {
    if (const Scenery* scenery = Scenery::main()) {
        const Landscape::Sky& sky = scenery->landscape->sky;
        return {Rgb(sky.zenith),    Rgb(sky.horizon), Rgb(sky.sun),
                sky.sunSize,        cloudTexture,     cloudTexture ? sky.cloudCover : 0,
                Rgb(sky.cloudColor)};
    }
    // Without a place the background is the horizon, and the zenith a deeper blue of it.
    const Vec3 horizon = Rgb(camera.backgroundColor);
    // The cloud fields left out here take their defaults, which means a clear sky; the sun's
    // radius is 2.2 degrees.
    return {horizon * Vec3(0.55f, 0.7f, 0.95f), horizon, Vec3(1, 0.96f, 0.85f), 2.2f};
}

void SkyRenderer::Draw(const Colors& colors, const Mat4& view, const Mat4& projection, Vec3 sunDirection) {
    // Keeping only the 3x3 part drops the camera's position, so the sky turns with the view but
    // never shifts as the camera moves.
    const Mat4 rotation = Mat4(glm::mat3(view));
    const Mat4 inverse = glm::inverse(projection * rotation);
    program_.Use();
    glUniformMatrix4fv(loc_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(loc_.zenith, 1, glm::value_ptr(colors.zenith));
    glUniform3fv(loc_.horizon, 1, glm::value_ptr(colors.horizon));
    glUniform3fv(loc_.sun, 1, glm::value_ptr(colors.sun));
    glUniform3fv(loc_.sunDirection, 1, glm::value_ptr(sunDirection));
    // The shader compares cosines, which spares it an arccosine per pixel: a radius of 2.2 degrees
    // becomes about 0.9993, and larger dot products lie inside the disc. This needs a sun
    // direction of unit length.
    glUniform1f(loc_.sunCos, std::cos(glm::radians(colors.sunSize)));
    glUniform1f(loc_.cloudCover, colors.cloudCover);
    glUniform3fv(loc_.cloudColor, 1, glm::value_ptr(colors.cloudColor));
    glUniform1i(loc_.clouds, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colors.clouds);
    // The triangle lies at depth 1, the usual cleared value, so GL_LESS would reject it
    // everywhere; with GL_LEQUAL it fills just the pixels left at that depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}
