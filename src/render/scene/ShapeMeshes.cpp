/*
 * Builds box, cylinder and capsule meshes as indexed triangles and works out how to stretch them
 * to a shape's size. The meshes span -0.5 to 0.5 on each axis, and their triangles run
 * counter-clockwise seen from outside. MeshTransformFor splits a size into a scale and a cap
 * shift, and ApplyMeshTransform applies both to a vertex. The shift acts through the cap tag,
 * which is 1 or -1 on a capsule's halves and 0 on the other meshes, so a capsule can grow taller
 * without stretching its ends.
 */
#include "render/scene/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Render {

namespace {

// The returned index is what Triangle takes, so vertices are added before the triangles that use
// them.
std::uint32_t Add(MeshData& mesh, glm::vec3 position, glm::vec3 normal, float cap = 0.0f) {
    mesh.vertices.push_back({position, normal, cap});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void Triangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

glm::vec2 Circle(int i, int segments) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

MeshData UnitBox() {
    MeshData mesh;
    // Each face: its normal and two axes whose cross product is the normal.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product would be zero;
        // the top and bottom faces therefore use z instead of y.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t a = Add(mesh, c - u * 0.5f - v * 0.5f, n);
        const std::uint32_t b = Add(mesh, c - u * 0.5f + v * 0.5f, n);
        const std::uint32_t d = Add(mesh, c + u * 0.5f + v * 0.5f, n);
        const std::uint32_t e = Add(mesh, c + u * 0.5f - v * 0.5f, n);
        // v x u = -n, so (a, b, d) runs clockwise around n; reverse it.
        Triangle(mesh, a, d, b);
        Triangle(mesh, a, e, d);
    }
    return mesh;
}

// Each wall panel has its own four vertices, but neighbours use matching normals at their shared
// edge, so the side still shades as round. The rims are added again for the end discs, whose
// normals point along y.
MeshData UnitCylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 p0 = Circle(i, segments);
        const glm::vec2 p1 = Circle(i + 1, segments);
        const std::uint32_t a = Add(mesh, {p0.x * 0.5f, -0.5f, p0.y * 0.5f}, {p0.x, 0, p0.y});
        const std::uint32_t b = Add(mesh, {p1.x * 0.5f, -0.5f, p1.y * 0.5f}, {p1.x, 0, p1.y});
        const std::uint32_t c = Add(mesh, {p1.x * 0.5f, 0.5f, p1.y * 0.5f}, {p1.x, 0, p1.y});
        const std::uint32_t d = Add(mesh, {p0.x * 0.5f, 0.5f, p0.y * 0.5f}, {p0.x, 0, p0.y});
        Triangle(mesh, a, c, b);
        Triangle(mesh, a, d, c);
    }
    for (float y : {0.5f, -0.5f}) {
        const glm::vec3 n(0, y * 2.0f, 0);
        const std::uint32_t centre = Add(mesh, {0, y, 0}, n);
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 p0 = Circle(i, segments);
            const glm::vec2 p1 = Circle(i + 1, segments);
            const std::uint32_t a = Add(mesh, {p0.x * 0.5f, y, p0.y * 0.5f}, n);
            const std::uint32_t b = Add(mesh, {p1.x * 0.5f, y, p1.y * 0.5f}, n);
            // Seen from outside, the same circle runs the opposite way at the two ends, so the
            // order of a and b swaps.
            if (y > 0.0f) {
                Triangle(mesh, centre, b, a);
            } else {
                Triangle(mesh, centre, a, b);
            }
        }
    }
    return mesh;
}

MeshData UnitCapsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData mesh;
    // Rows from the top pole down to the bottom pole; the equator appears twice, once with the
    // upper cap tag and once with the lower, so the band between them stretches with the height.
    struct Row {
        float y;
        float radius;
        float cap;
    };
    std::vector<Row> rows;
    // Steps a quarter turn from the pole (y 1, radius 0) to the equator (y 0, radius 1); the
    // second loop mirrors it back down.
    for (int r = 0; r <= rings; ++r) {
        const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
        rows.push_back({std::cos(a), std::sin(a), 1.0f});
    }
    for (int r = rings; r >= 0; --r) {
        const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
        rows.push_back({-std::cos(a), std::sin(a), -1.0f});
    }
    // One column more than segments: the seam is stored twice, so the last panel needs no wrap to
    // column 0.
    const std::uint32_t columns = static_cast<std::uint32_t>(segments) + 1;
    for (const Row& row : rows) {
        for (int i = 0; i <= segments; ++i) {
            const glm::vec2 p = Circle(i, segments);
            // On a unit sphere the position is also the normal; half of it gives the mesh its
            // diameter of 1.
            const glm::vec3 unit(p.x * row.radius, row.y, p.y * row.radius);
            Add(mesh, unit * 0.5f, unit, row.cap);
        }
    }
    // Joins each row to the next. The two equator rows coincide here, so their band has no height
    // until the cap shift parts them, and at the poles one triangle of each pair has no area.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = r * columns + i;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + columns;
            const std::uint32_t d = c + 1;
            Triangle(mesh, a, b, c);
            Triangle(mesh, b, d, c);
        }
    }
    return mesh;
}

MeshTransform MeshTransformFor(Platform::ShapeKind kind, glm::vec3 size) {
    if (kind != Platform::ShapeKind::Capsule) {
        return {size, 0.0f};
    }
    const float halfHeight = std::abs(size.y) * 0.5f;
    // A cap is as high as the mean of the half-widths, but never more than half the height. Size
    // (1, 3, 1) gives cap height 0.5, scale (1, 1, 1) and shift 1, while (2, 1, 2) gives shift 0,
    // a flattened ball.
    const float capHeight = std::min(halfHeight, (std::abs(size.x) + std::abs(size.z)) * 0.25f);
    // Scale and shift both take the height's sign, so a negative height mirrors the capsule whole.
    return {{size.x, std::copysign(capHeight * 2.0f, size.y), size.z},
            std::copysign(halfHeight - capHeight, size.y)};
}

glm::vec3 ApplyMeshTransform(const MeshTransform& transform, const MeshVertex& vertex) {
    // The shift is added after scaling: for size (1, 3, 1) the top pole lands at 0.5 * 1 + 1 =
    // 1.5, half the height.
    return vertex.position * transform.scale + glm::vec3(0.0f, vertex.cap * transform.capShift, 0.0f);
}

} // namespace Render
