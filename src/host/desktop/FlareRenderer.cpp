/*
 * Draws flares as additive glows without vertex data: the vertex shader builds a quad from the
 * vertex index and the fragment shader computes its light. The constructor builds the program and
 * looks up the uniforms once. Draw sets the GL state shared by the flares, sends a quad for each
 * one that passes the layer and depth checks, then resets the depth comparison, blend function and
 * vertex array.
 */
#include "host/desktop/FlareRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Flare.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"

namespace {
// Multiplying the offset by clip.w cancels the perspective divide, so uHalfSize stays a screen
// size at any distance. Vertices 0 to 3 land on (-1,-1), (-1,1), (1,-1) and (1,1).
const char* kVertexShader = R"(#version 330 core
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec2 uHalfSize;  // of the quad, in normalised device units
out vec2 vCorner;
void main() {
    // A strip of four corners round the centre, spread on the screen so it faces the eye,
    // wound clockwise as the scene's front faces are.
    vCorner = vec2(gl_VertexID >= 2 ? 1.0 : -1.0, gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0);
    vec4 clip = uViewProjection * vec4(uCentre, 1.0);
    gl_Position = clip + vec4(vCorner * uHalfSize * clip.w, 0.0, 0.0);
}
)";

// At the centre the light is 1.8 + 0.45 + 1.8 = 4.05 and fully white. At the middle of an edge the
// halo is down to about 0.00006, so the quad's outline does not show.
const char* kFragmentShader = R"(#version 330 core
in vec2 vCorner;
uniform vec3 uColor;
out vec4 outColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    float core = exp(-r2 * 90.0);
    float halo = 0.45 * exp(-r2 * 9.0);
    // The star: two thin rays along the screen's axes, fading toward the quad's edge.
    vec2 a = abs(vCorner);
    float star = 0.9 * (exp(-a.y * 60.0) * (1.0 - a.x) + exp(-a.x * 60.0) * (1.0 - a.y));
    float light = 1.8 * core + halo + star;
    outColor = vec4(mix(uColor, vec3(1.0), clamp(core * 1.5, 0.0, 1.0)) * light, 1.0);
}
)";
}  // namespace

FlareRenderer::FlareRenderer() : program_(kVertexShader, kFragmentShader) {
    if (!program_.ok()) return;
    // The core profile needs a vertex array bound to draw, even one without attributes.
    glGenVertexArrays(1, &emptyVao_);
    viewProjection_ = program_.Uniform("uViewProjection");
    centre_ = program_.Uniform("uCentre");
    halfSize_ = program_.Uniform("uHalfSize");
    color_ = program_.Uniform("uColor");
}

FlareRenderer::~FlareRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

void FlareRenderer::Draw(const Camera& camera, const Mat4& viewProjection, float fovDegrees, float aspect) {
    const std::vector<Flare*>& flares = Flare::AllEnabled();
    if (flares.empty() || !program_.ok()) return;
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    // Metres the view is high at one metre ahead: a flare's share of the view at depth d
    // is its size over d times this.
    const float heightPerMetre = 2 * std::tan(fovDegrees * 0.5f * Math::kDeg2Rad);
    program_.Use();
    glBindVertexArray(emptyVao_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    for (const Flare* flare : flares) {
        if (!camera.DrawsLayer(flare->gameObject()->layer)) continue;
        const Vec3 at = flare->transform().position();
        const float depth = glm::dot(at - eye, forward);
        if (depth <= flare->towardEye + camera.nearClipPlane) continue;  // behind or at the eye
        // Moving along the line of sight keeps the flare's place on the screen but brings it in
        // front of surfaces close to it in the depth test.
        const Vec3 centre = at - glm::normalize(at - eye) * flare->towardEye;
        // At 60 degrees, size 0.5 at depth 100 gives 0.5 / (100 * 1.155) = 0.0043 of the view's
        // height, unless minScreen is larger.
        const float share = std::max(flare->size / (depth * heightPerMetre), flare->minScreen);
        glUniform3f(centre_, centre.x, centre.y, centre.z);
        glUniform2f(halfSize_, share / aspect, share);
        glUniform3f(color_, flare->color.r, flare->color.g, flare->color.b);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // as the translucent pass leaves it
    glBindVertexArray(0);
}
