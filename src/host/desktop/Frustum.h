/*
 * Derives the planes by adding and subtracting matrix rows, then tests spheres against them.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/math/MathTypes.h"

// The six clip planes of a view-projection matrix, normalised (xyz = inward normal).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // GLM indexes by column, so the transpose makes t[i] a row.
        const glm::mat4 t = glm::transpose(m);
        const Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = rows[3] + rows[i];
            planes[2 * i + 1] = rows[3] - rows[i];
        }
        // Dividing w as well turns the plane equation into a true distance, comparable with a
        // radius.
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // False can still mean out of view: near a corner a sphere may miss the frustum without being
    // wholly behind one plane.
    bool Outside(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};
