#pragma once
#include <epoxy/gl.h>

#include <array>

#include "platform/engine/MeshRenderer.h"

struct PrimitiveGeometry;

// The primitive shapes uploaded once to the GPU, each at three levels of detail (round
// shapes far away need few triangles): one vertex array per shape and level. The
// per-instance data goes into a small ring of buffers, so refilling one never waits for
// draws still reading the previous one.
class PrimitiveMeshes {
public:
    static constexpr int kDetailLevels = 3;  // 0 = full, 1 = coarse, 2 = tiny (a few pixels)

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

    // Uploads the instances for the next draws (grows the buffer when needed).
    void UploadInstances(const Instance* instances, size_t count);
    // Draws `count` instances of `shape` starting at `first` in the uploaded list.
    void Draw(PrimitiveShape shape, int detail, size_t first, size_t count);
    // Radius of the sphere around the shape's unit-scale bounds, metres.
    static float BoundingRadius(PrimitiveShape shape);
    // Fills new vertex and index buffers with `geometry` and points the bound vertex
    // array's position, normal and uv attributes at them; returns the index count.
    static GLsizei UploadGeometry(const PrimitiveGeometry& geometry, GLuint& vertices, GLuint& indices);

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    struct InstanceBuffer {
        GLuint buffer = 0;
        size_t capacity = 0;  // instances
    };
    static constexpr size_t kShapes = 5;
    static constexpr size_t kRing = 3;
    void Upload(Mesh& mesh, PrimitiveShape shape, int detail);
    void PointInstanceAttributes(size_t first);

    std::array<Mesh, kShapes * kDetailLevels> meshes_{};
    std::array<InstanceBuffer, kRing> ring_{};
    size_t current_ = 0;
};
