#pragma once

#include "platform/scene/Shape.h"

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // Capsules only: +1 for the upper half-sphere, -1 for the lower one; 0 otherwise.
    float cap = 0.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from outside
};

// Unit solids centred on the origin, one edge length / diameter / height of 1.
MeshData UnitBox();
MeshData UnitCylinder(int segments = 32);
// A unit sphere split at its equator into two half-spheres tagged by `cap`, joined by a band.
MeshData UnitCapsule(int segments = 32, int rings = 8);

// How a unit mesh becomes a shape of a given Size: each vertex is scaled by `scale`, then moved
// up or down by `capShift` times its cap tag; normals are divided by `scale`. A capsule keeps
// round ends: their height is the smaller of half the height and the mean radius.
struct MeshTransform {
    glm::vec3 scale{1.0f};
    float capShift = 0.0f;
};
MeshTransform MeshTransformFor(Platform::ShapeKind kind, glm::vec3 size);

// The transform applied on the CPU, as the vertex shader does it.
glm::vec3 ApplyMeshTransform(const MeshTransform& transform, const MeshVertex& vertex);

} // namespace Render
