/*
 * Keeps the primitive shapes in GPU buffers and draws them instanced. The constructor builds a
 * vertex array for every shape and detail level; afterwards a caller uploads one list of instances
 * and issues draws over ranges of it. Each upload moves on to the next buffer of the ring, and
 * each draw points its vertex array at that current buffer, so draws must follow the upload whose
 * list they index.
 */
#include "host/desktop/PrimitiveMeshes.h"

#include <cstddef>

#include "host/desktop/PrimitiveGeometry.h"

namespace {
// Attribute locations shared with the scene shader.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kNormalMatrix = 7, kColor = 10;

// Levels 1 and 2 lower the segment and ring counts of the round shapes; box and plane ignore the
// level, having no curve to simplify. A shape value outside the enumerators falls through to a
// box.
PrimitiveGeometry Build(PrimitiveShape shape, int detail) {
    switch (shape) {
        case PrimitiveShape::Box:
            return PrimitiveGeometry::Box();
        case PrimitiveShape::Sphere:
            return detail == 2   ? PrimitiveGeometry::Sphere(6, 4)
                   : detail == 1 ? PrimitiveGeometry::Sphere(8, 6)
                                 : PrimitiveGeometry::Sphere();
        case PrimitiveShape::Capsule:
            return detail == 2   ? PrimitiveGeometry::Capsule(6, 1)
                   : detail == 1 ? PrimitiveGeometry::Capsule(8, 2)
                                 : PrimitiveGeometry::Capsule();
        case PrimitiveShape::Cylinder:
            return detail == 2   ? PrimitiveGeometry::Cylinder(6)
                   : detail == 1 ? PrimitiveGeometry::Cylinder(8)
                                 : PrimitiveGeometry::Cylinder();
        case PrimitiveShape::Plane:
            return PrimitiveGeometry::Plane();
    }
    return PrimitiveGeometry::Box();
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

PrimitiveMeshes::PrimitiveMeshes() {
    // The ring's names must exist before the meshes are uploaded, since Upload() already points
    // the instance attributes at one of them.
    for (InstanceBuffer& b : ring_) glGenBuffers(1, &b.buffer);
    for (size_t shape = 0; shape < kShapes; ++shape)
        for (int detail = 0; detail < kDetailLevels; ++detail)
            Upload(meshes_[shape * kDetailLevels + static_cast<size_t>(detail)],
                   static_cast<PrimitiveShape>(shape), detail);
    // Unbinding keeps later index buffer binds from altering the last mesh's vertex array.
    glBindVertexArray(0);
}

void PrimitiveMeshes::Upload(Mesh& mesh, PrimitiveShape shape, int detail) {
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    mesh.indexCount = UploadGeometry(Build(shape, detail), mesh.vertices, mesh.indices);
    // A matrix takes one location per column: the model uses 3 to 6, the normal matrix 7 to 9 and
    // the colour 10. Divisor 1 advances them once per instance instead of once per vertex.
    for (GLuint a = kModel; a <= kColor; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    PointInstanceAttributes(0);
}

// The caller must have a vertex array bound, because it records the attribute pointers and the
// index buffer binding.
GLsizei PrimitiveMeshes::UploadGeometry(const PrimitiveGeometry& g, GLuint& vertices, GLuint& indices) {
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.vertices.size() * sizeof(PrimitiveGeometry::Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = sizeof(PrimitiveGeometry::Vertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(PrimitiveGeometry::Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(PrimitiveGeometry::Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(PrimitiveGeometry::Vertex, uv)));
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    return static_cast<GLsizei>(g.indices.size());
}

// Needs the GL context to be current still, as the names are released through it.
PrimitiveMeshes::~PrimitiveMeshes() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (InstanceBuffer& b : ring_) glDeleteBuffers(1, &b.buffer);
}

// These radii must follow PrimitiveGeometry's sizes, as too small a value would cull shapes still
// in view. The plane's corner is at (5, 5), so sqrt(50) is rounded up to 7.0711; the capsule
// reaches 0.5 + 0.5 along its axis.
float PrimitiveMeshes::BoundingRadius(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return 0.8661f;  // half the cube's diagonal
        case PrimitiveShape::Sphere:
            return 0.5f;
        case PrimitiveShape::Capsule:
            return 1.0f;
        case PrimitiveShape::Cylinder:
            return 1.1181f;  // corner of the 1 x 2 side view
        case PrimitiveShape::Plane:
            return 7.0711f;
    }
    return 1;
}

// Shifting the byte offsets by `first` instances lets a draw start in the middle of the list
// without a base-instance draw call. It acts on the bound vertex array, and column 2 of the model,
// for example, lies 32 bytes past the model's start.
void PrimitiveMeshes::PointInstanceAttributes(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, ring_[current_].buffer);
    constexpr GLsizei kStride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, kStride,
                              Offset(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kStride,
                              Offset(base + offsetof(Instance, normalColumns) + c * sizeof(Vec3)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(Instance, color)));
}

void PrimitiveMeshes::UploadInstances(const Instance* instances, size_t count) {
    current_ = (current_ + 1) % kRing;
    InstanceBuffer& b = ring_[current_];
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    // Grows with headroom so that a slowly rising count does not reallocate each time: 100
    // instances reserve 214. Each ring buffer tracks its own capacity and grows when its turn
    // comes.
    if (count > b.capacity) {
        b.capacity = count + count / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances);
}

void PrimitiveMeshes::Draw(PrimitiveShape shape, int detail, size_t first, size_t count) {
    // Meshes are stored shape by shape, so shape value 2 at level 1 is slot 2 * 3 + 1 = 7. Neither
    // argument is checked, so `detail` must be 0 to 2.
    const Mesh& m = meshes_[static_cast<size_t>(shape) * kDetailLevels + static_cast<size_t>(detail)];
    glBindVertexArray(m.vao);
    // Repeated for every draw, because the vertex array still remembers the buffer and offset of
    // its previous use.
    PointInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}
