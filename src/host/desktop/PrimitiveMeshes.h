#pragma once
#include <epoxy/gl.h>

#include <array>

#include "platform/engine/MeshRenderer.h"

// The primitive shapes uploaded once to the GPU: one vertex array per shape, all sharing
// one per-instance buffer that the scene renderer fills each frame.
class PrimitiveMeshes {
public:
    // Per-instance attributes, in the order the vertex shader declares them.
    struct Instance {
        Mat4 model;
        Vec3 normalColumns[3];  // inverse-transpose of the model's 3x3 part
        Color color;
    };

    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    // Uploads the instances for this draw list (grows the buffer when needed).
    void UploadInstances(const Instance* instances, size_t count);
    // Draws `count` instances of `shape` starting at `first` in the uploaded list.
    void Draw(PrimitiveShape shape, size_t first, size_t count);

private:
    struct Shape {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    void PointInstanceAttributes(size_t first);

    std::array<Shape, 5> shapes_{};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
};
