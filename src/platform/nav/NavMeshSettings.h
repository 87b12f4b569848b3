#pragma once

#include <glm/glm.hpp>

namespace Platform {

// How the walkable surface is voxelised and how big the walking characters are. Every agent
// shares one size: the mesh is shrunk by the radius so that a centre on the mesh keeps the
// body clear of walls.
struct NavMeshSettings {
    float AgentRadius = 0.25f;
    float AgentHeight = 1.8f;
    // The highest step an agent walks up, and the steepest slope in degrees.
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlope = 45.0f;
    // Voxel size across and up. Powers of two keep floors at whole heights exact.
    float CellSize = 0.125f;
    float CellHeight = 0.0625f;
    // Cells along a tile's side; a moved obstacle rebuilds only the tiles it touches.
    int TileSize = 64;
    // Largest distance, in cells, between a mesh edge and the voxel outline it follows.
    float EdgeMaxError = 1.3f;
    // Longest mesh edge along a border, in world units.
    float EdgeMaxLength = 12.0f;
    // Half size of the box searched for the mesh point nearest to a query position.
    glm::vec3 QueryExtents{2.0f, 2.0f, 2.0f};
    // A destination this close above or below the mesh (and over it) is reached exactly rather
    // than at the mesh height, which the voxels round.
    float DestinationSnapHeight = 0.25f;
    // Limits of one path query; a longer path is walked in pieces.
    int MaxPathPolygons = 512;
    int MaxCorners = 128;
    int MaxSearchNodes = 4096;
};

} // namespace Platform
