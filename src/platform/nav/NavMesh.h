#pragma once

#include "platform/nav/NavMeshSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace Platform {

// Walkable triangles in world space, the input of a build. Triangles may face either way;
// those steeper than the agent's slope are left out.
struct NavMeshGeometry {
    std::vector<glm::vec3> Vertices;
    std::vector<int> Triangles; // three vertex indices per triangle

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // A convex polygon, as a fan from its first corner.
    void AddConvexPolygon(std::span<const glm::vec3> corners);
    bool Empty() const { return Triangles.empty(); }
};

// A solid that blocks walking, in world space, as it stands (the agent radius is added by the
// mesh). A box has half sizes along its own axes and turns by `Yaw` (radians, positive turns
// +Z toward +X); a cylinder has its radius in `HalfExtents.x` and half its height in `.y`.
struct NavObstacleShape {
    enum class Kind { Box, Cylinder };
    Kind ShapeKind = Kind::Box;
    glm::vec3 Center{0.0f};
    glm::vec3 HalfExtents{0.5f};
    float Yaw = 0.0f;
};

enum class NavPathStatus {
    Complete, // ends at the destination, or at the mesh point nearest to it
    Partial,  // the destination cannot be reached; ends at the closest reachable point
    Invalid,  // no path: no mesh, or start or destination too far from it
};

struct NavPath {
    NavPathStatus Status = NavPathStatus::Invalid;
    int CornerCount = 0;
    // Where the path is meant to end: the destination itself when it lies on the mesh,
    // otherwise the nearest mesh point (or the closest reachable point of a partial path).
    glm::vec3 End{0.0f};
    // The corners stop short of `End` (the search or the corner buffer ran out); plan again
    // from the last corner.
    bool Truncated = false;
};

// A tiled Recast/Detour navigation mesh with a tile cache, so that obstacles can be added and
// removed while it is in use. Queries run on the calling thread and share scratch buffers.
class NavMesh {
public:
    using ObstacleId = int;
    static constexpr ObstacleId NoObstacle = -1;

    explicit NavMesh(const NavMeshSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& Settings() const { return _settings; }

    // Voxelises the geometry into tiles and builds the mesh. `obstacleCapacity` is the number
    // of obstacle pieces (see PieceCount) that may stand at once. The `standing` obstacles get
    // the ids 0, 1, ... in their order and go into the tiles as they are first built, so no
    // tile is built again for them. Identical triangles are rasterised once. False, with an
    // empty mesh, when nothing is walkable or a build step fails.
    bool Build(const NavMeshGeometry& geometry, int obstacleCapacity,
               std::span<const NavObstacleShape> standing = {});
    void Clear();
    bool Empty() const { return _query == nullptr; }

    // Obstacles take effect at the next ApplyObstacleChanges. A shape longer than a tile goes
    // in as several pieces.
    ObstacleId AddObstacle(const NavObstacleShape& shape);
    void RemoveObstacle(ObstacleId id);
    // Rebuilds the tiles that obstacle changes touched; true when the mesh changed.
    bool ApplyObstacleChanges();
    int PieceCount(const NavObstacleShape& shape) const;

    // The mesh point nearest to `point` within the query box, then within the whole mesh.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;
    // Where an agent put at `point` stands: the point itself when it lies on the mesh, else the
    // nearest mesh point within the query box.
    std::optional<glm::vec3> Place(const glm::vec3& point) const;
    // The mesh point nearest to `point` no farther than maxDistance.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // Moves from `from` by `delta` along the surface, sliding along walls and obstacles; the
    // result is on the mesh. Off the mesh (farther than the query box) it moves freely.
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& delta) const;
    // The corners of the shortest path, the first at the start's mesh point. A destination
    // that lies on the mesh ends the path exactly.
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners);

    int TileCount() const;
    int PolygonCount() const;

private:
    struct Nearest {
        std::uint32_t Ref = 0;
        glm::vec3 Position{0.0f};
    };
    struct ObstacleRecord {
        std::vector<std::uint32_t> Pieces; // tile cache obstacle refs
        bool Used = false;
    };
    struct Deleters {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtTileCache* p) const;
    };

    std::optional<Nearest> FindNearest(const glm::vec3& point, const glm::vec3& extents) const;
    std::optional<Nearest> FindNearestAnywhere(const glm::vec3& point) const;
    // Over the mesh point and within the rounding of the voxel heights.
    bool LiesOn(const glm::vec3& point, const glm::vec3& meshPoint) const;
    template <class Fn>
    void ForEachPiece(const NavObstacleShape& shape, Fn fn) const;
    void BeforeRequest();
    bool ProcessRequests();
    // Requests one piece of an obstacle from the tile cache; false when the cache is full.
    bool RequestPiece(ObstacleRecord& record, const NavObstacleShape& piece);
    // Builds every tile of the fresh cache with the standing obstacles in it.
    void BuildTiles(std::span<const NavObstacleShape> standing);

    NavMeshSettings _settings;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    int _tilesX = 0;
    int _tilesZ = 0;

    std::unique_ptr<dtTileCacheAlloc> _alloc;
    std::unique_ptr<dtTileCacheCompressor> _compressor;
    std::unique_ptr<dtTileCacheMeshProcess> _meshProcess;
    std::unique_ptr<dtQueryFilter> _filter;
    std::unique_ptr<dtNavMesh, Deleters> _mesh;
    std::unique_ptr<dtTileCache, Deleters> _cache;
    std::unique_ptr<dtNavMeshQuery, Deleters> _query;

    std::vector<ObstacleRecord> _obstacles;
    std::vector<ObstacleId> _freeObstacles;
    int _requestsInFlight = 0;
    bool _changed = false;
    bool _warnedFull = false;

    std::vector<std::uint32_t> _pathPolys; // scratch of FindPath
    std::vector<float> _straight;          // scratch of FindPath

    // Paths found on the mesh as it stands, by their exact start, destination and corner room:
    // characters walk the same ways again and again (a line moving up, a guest between its room
    // and the toilets, staff between their posts and the spots), and the same query on the same
    // mesh gives the same answer. A path of more corners than an entry holds is not kept. Any
    // change of the mesh's tiles forgets them all.
    struct CachedPath {
        static constexpr int MaxCorners = 16;
        glm::vec3 From{0.0f};
        glm::vec3 To{0.0f};
        std::size_t Room = 0;
        std::uint32_t Generation = 0; // 0: empty
        NavPath Path;
        glm::vec3 Corners[MaxCorners]{};
    };
    static constexpr std::size_t PathCacheSize = 512; // a power of two
    std::size_t PathSlot(const glm::vec3& from, const glm::vec3& to, std::size_t room) const;
    NavPath FindPathUncached(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners);
    void ForgetPaths();
    std::vector<CachedPath> _pathCache;
    std::uint32_t _pathGeneration = 1;
};

} // namespace Platform
