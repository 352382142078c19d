#pragma once
#include <epoxy/gl.h>

#include <string>

#include "host/desktop/GlProgram.h"
#include "platform/math/MathTypes.h"

class Camera;

// Draws the enabled flares a camera sees (its layer mask), after its world: each one a
// camera-facing quad whose star and halo are shaded in the fragment shader (no texture),
// added onto the scene, tested against the world's depth but writing none, and not fogged.
// One small draw per flare with its own uniforms: nothing is allocated per frame.
class FlareRenderer {
public:
    FlareRenderer();
    ~FlareRenderer();
    FlareRenderer(const FlareRenderer&) = delete;
    FlareRenderer& operator=(const FlareRenderer&) = delete;
    bool ok() const { return program_.ok(); }
    const std::string& error() const { return program_.error(); }

    // `viewProjection` of `camera`, whose vertical field of view is `fovDegrees` and whose
    // view is `aspect` wide for its height; leaves blending on (for straight alpha) and
    // depth writes off, as the translucent pass does.
    void Draw(const Camera& camera, const Mat4& viewProjection, float fovDegrees, float aspect);

private:
    GlProgram program_;
    GLuint emptyVao_ = 0;
    GLint viewProjection_ = -1, centre_ = -1, halfSize_ = -1, color_ = -1;
};
