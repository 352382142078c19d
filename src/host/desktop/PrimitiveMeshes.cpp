#include "host/desktop/PrimitiveMeshes.h"

#include <cstddef>

#include "host/desktop/PrimitiveGeometry.h"

namespace {
// Attribute locations shared with the scene shader.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kNormalMatrix = 7, kColor = 10;

PrimitiveGeometry Build(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return PrimitiveGeometry::Box();
        case PrimitiveShape::Sphere:
            return PrimitiveGeometry::Sphere();
        case PrimitiveShape::Capsule:
            return PrimitiveGeometry::Capsule();
        case PrimitiveShape::Cylinder:
            return PrimitiveGeometry::Cylinder();
        case PrimitiveShape::Plane:
            return PrimitiveGeometry::Plane();
    }
    return PrimitiveGeometry::Box();
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

PrimitiveMeshes::PrimitiveMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const PrimitiveGeometry g = Build(static_cast<PrimitiveShape>(i));
        Shape& s = shapes_[i];
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.vertices.size() * sizeof(PrimitiveGeometry::Vertex)),
                     g.vertices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = sizeof(PrimitiveGeometry::Vertex);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(PrimitiveGeometry::Vertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(PrimitiveGeometry::Vertex, normal)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(PrimitiveGeometry::Vertex, uv)));
        glGenBuffers(1, &s.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
                     g.indices.data(), GL_STATIC_DRAW);
        s.indexCount = static_cast<GLsizei>(g.indices.size());
        for (GLuint a = kModel; a <= kColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        PointInstanceAttributes(0);
    }
    glBindVertexArray(0);
}

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Shape& s : shapes_) {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vertices);
        glDeleteBuffers(1, &s.indices);
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

void PrimitiveMeshes::PointInstanceAttributes(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, normalColumns) + c * sizeof(Vec3)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, color)));
}

void PrimitiveMeshes::UploadInstances(const Instance* instances, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (count > instanceCapacity_) {
        instanceCapacity_ = count + count / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances);
}

void PrimitiveMeshes::Draw(PrimitiveShape shape, size_t first, size_t count) {
    const Shape& s = shapes_[static_cast<size_t>(shape)];
    glBindVertexArray(s.vao);
    PointInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}
