/*
 * Renders the scene's depth as seen from the sun into a square depth texture, which the lit
 * shaders then compare against to find shadow. A caller runs Begin, draws the casters with the
 * depth program, then calls End, and samples with the matrix from Lookup. Begin stores the light's
 * matrix and the framebuffer bound before it; Lookup and End rely on those, so End belongs only
 * after a Begin that returned true.
 */
#include "host/desktop/ShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {
// The instance matrix takes attribute locations 3 to 6, one per column, so a caster's vertex
// layout has to match.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// High's map is 14 cm a texel over its square: filtered, finer costs a software renderer
// more to clear and fill each time than it shows.
int SizeFor(ShadowQuality q) { return q == ShadowQuality::High ? 1536 : q == ShadowQuality::Low ? 1024 : 0; }
}  // namespace

ShadowMap::ShadowMap() : depthProgram_(kDepthVertex, kDepthFragment) {
    if (!depthProgram_.ok()) return;
    depthViewProjection_ = depthProgram_.Uniform("uViewProjection");
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &texture_);
    Allocate(SizeFor(quality_));
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::SetQuality(ShadowQuality quality) {
    quality_ = quality;
    Allocate(SizeFor(quality));
}

// Off gives size 0 and keeps the old texture, so going High, Off, High allocates nothing. Each
// other quality has its own size, so a change of filter always comes with a new size. Leaves
// framebuffer 0 bound.
void ShadowMap::Allocate(int size) {
    if (size == size_ || size == 0) return;
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Filtered comparison softens the edges (2 x 2 samples); beyond the map all is lit.
    const GLint filter = quality_ == ShadowQuality::High ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // A border depth of 1 passes the less-or-equal comparison, which is what makes lookups outside
    // the map lit.
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, only depth.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowMap::Begin(Vec3 focus, Vec3 lightDirection) {
    if (quality_ == ShadowQuality::Off || !ok()) return false;
    const Vec3 toSun = -glm::normalize(lightDirection);
    // Whole texels of the map: the shadows' edges stay put as the view turns.
    const float texel = 2 * kHalfSize / static_cast<float>(size_);
    // With a texel of 0.5, a focus at 10.3 snaps to 10.0 and stays there until it reaches 10.5.
    focus = glm::floor(focus / texel) * texel;
    // A nearly vertical sun would be parallel to the Y axis and leave the view without a sideways
    // direction, so Z serves as up.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye sits half the depth range towards the sun, putting the focus midway between the near
    // and far planes.
    const Mat4 view = glm::lookAtLH(focus + toSun * (kDepth / 2), focus, up);
    const Mat4 projection = glm::orthoLH_NO(-kHalfSize, kHalfSize, -kHalfSize, kHalfSize, 0.0f, kDepth);
    lightViewProjection_ = projection * view;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, pushed back a little so lit faces do not shadow themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    return true;
}

void ShadowMap::End(int width, int height) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glViewport(0, 0, width, height);
}

Mat4 ShadowMap::Lookup() const {
    // Scales first, then shifts: clip coordinates -1, 0 and 1 become 0, 0.5 and 1, for texture
    // position and depth alike.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * lightViewProjection_;
}
