/*
 * Builds a walkable mesh from floor triangles with Recast and Detour, cuts obstacles out of it at
 * run time and answers nearest-point, movement and path queries. Build voxelises the floor tile by
 * tile into layers, hands them to a Detour tile cache and lets BuildTiles turn them into mesh
 * tiles with the standing obstacles already cut out. Later obstacle changes are queued as requests
 * in the cache, and ApplyObstacleChanges rebuilds the tiles they touch. A rebuild also makes the
 * remembered paths stale, since their polygons may be gone.
 */
#include "platform/nav/NavMesh.h"

#include "platform/log/Log.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <unordered_set>

namespace Platform {

// Detour can be configured with 64-bit polygon refs, which would be cut short when stored;
// compiling stops instead.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "poly refs are stored as 32-bit values");
static_assert(std::is_same_v<dtObstacleRef, std::uint32_t>, "obstacle refs are stored as 32-bit values");

namespace {

constexpr unsigned short WalkableFlag = 1;
// Obstacle requests between two tile cache updates. Each piece touches at most four tiles of a
// layer (see ForEachPiece), so a batch never overflows the cache's list of 64 tiles to rebuild
// nor its 64 pending requests.
constexpr int RequestBatch = 8;
// Bounds of an oriented box obstacle are a square of 1.41 times its larger half size.
constexpr float ObstacleBoundsFactor = 1.41f;

// Tile layers are small; storing them uncompressed keeps the build simple and fast.
struct PassThroughCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxSize, int* compressedSize) override {
        if (bufferSize > maxSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon the tile cache builds is plain floor.
struct FloorMeshProcess final : dtTileCacheMeshProcess {
    // The tile cache calls this for each tile it builds, before the Detour data is made. A polygon
    // left without the flag would be invisible to queries, because their filter includes
    // WalkableFlag alone.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = 0;
            }
            polyFlags[i] = WalkableFlag;
        }
    }
};

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// One voxelised tile layer waiting to enter the tile cache. The cache takes the data over.
struct LayerData {
    // Allocated by Detour, so dtFree has to release it for as long as the tile cache has not
    // accepted it.
    unsigned char* data = nullptr;
    int size = 0;
};

// A walkable triangle's corners, from its lowest corner on in winding order.
using TriangleKey = std::array<float, 9>;
struct TriangleKeyHash {
    std::size_t operator()(const TriangleKey& key) const {
        // A hash in the manner of FNV-1a that takes the bits of one whole float per step instead
        // of one byte.
        std::uint64_t hash = 1469598103934665603ull;
        for (const float f : key) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

// Recast and Detour take points as float[3]; this relies on x, y and z lying side by side in the
// vector.
const float* Ptr(const glm::vec3& v) {
    return &v.x;
}
float* Ptr(glm::vec3& v) {
    return &v.x;
}

// The agent radius in whole cells. Unusable settings, which Build refuses, give 0 or, for a
// radius of more than a tile layer, 1000.
int WalkableRadiusCells(const NavMeshSettings& s) {
    // Written as negated comparisons so that NaN is caught too.
    if (!(s.CellSize > 0.0f) || !(s.AgentRadius >= 0.0f)) {
        return 0;
    }
    const float cells = s.AgentRadius / s.CellSize;
    // The small offset keeps a rounding error from adding a cell: a quotient of 3.0000002 still
    // gives 3, while 2.5 gives 3 as it should. The limit is tested before the conversion, because
    // converting a float that is too large for an int is undefined.
    return cells < 1000.0f ? static_cast<int>(std::ceil(cells - 1e-3f)) : 1000;
}

// A quarter turn takes +x to -z. ForEachPiece places the pieces of a turned box with it and passes
// the same yaw on to the tile cache, so both have to turn the same way or the pieces would not
// line up.
glm::vec3 RotateYaw(const glm::vec3& v, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

} // namespace

void NavMeshGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int base = static_cast<int>(Vertices.size());
    Vertices.push_back(a);
    Vertices.push_back(b);
    Vertices.push_back(c);
    Triangles.push_back(base);
    Triangles.push_back(base + 1);
    Triangles.push_back(base + 2);
}

// Cut as a fan around the first corner: four corners added at vertex 10 give the triangles 10 11
// 12 and 10 12 13. This covers the polygon exactly only when it is convex, which is not checked
// here.
void NavMeshGeometry::AddConvexPolygon(std::span<const glm::vec3> corners) {
    if (corners.size() < 3) {
        return;
    }
    const int base = static_cast<int>(Vertices.size());
    Vertices.insert(Vertices.end(), corners.begin(), corners.end());
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        Triangles.push_back(base);
        Triangles.push_back(base + i);
        Triangles.push_back(base + i + 1);
    }
}

// Detour objects come from Detour's own allocator, so they have to go back through its free
// functions and not through delete.
void NavMesh::Deleters::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::Deleters::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavMesh::Deleters::operator()(dtTileCache* p) const {
    dtFreeTileCache(p);
}

NavMesh::NavMesh(const NavMeshSettings& settings)
    : _settings(settings), _alloc(std::make_unique<dtTileCacheAlloc>()),
      _compressor(std::make_unique<PassThroughCompressor>()),
      _meshProcess(std::make_unique<FloorMeshProcess>()), _filter(std::make_unique<dtQueryFilter>()) {
    // A tile with its border must fit the 255 cells of a tile cache layer; Build refuses
    // settings where it cannot.
    const int border = WalkableRadiusCells(_settings) + 3;
    // The upper limit is applied last and may win over the minimum of 16. With a radius of 5 cells
    // the border is 8 and the limit 239; with a radius of 120 cells the border is 123 and the
    // limit 9, a value below 16 that Build takes as the sign to refuse.
    _settings.TileSize = std::min(std::max(_settings.TileSize, 16), 255 - 2 * border);
    _settings.MaxCorners = std::max(_settings.MaxCorners, 2);
    _settings.MaxPathPolygons = std::max(_settings.MaxPathPolygons, 1);
    // Work buffers of FindPathUncached, sized once here: one polygon ref per step of the path and
    // three floats per corner. They are shared by the searches, so two searches must not run on
    // one mesh at the same time.
    _pathPolys.resize(static_cast<std::size_t>(_settings.MaxPathPolygons));
    _straight.resize(static_cast<std::size_t>(_settings.MaxCorners) * 3);
}

NavMesh::~NavMesh() = default;

// The query goes before the mesh it points into. Obstacle ids handed out earlier mean nothing
// afterwards, as the numbering starts again at 0.
void NavMesh::Clear() {
    ForgetPaths();
    _query.reset();
    _cache.reset();
    _mesh.reset();
    _obstacles.clear();
    _freeObstacles.clear();
    _requestsInFlight = 0;
    _changed = false;
    _tilesX = _tilesZ = 0;
}

// The old mesh is dropped first, so a build that fails leaves none and queries find nothing. The
// standing shapes get the ids 0, 1, 2 and so on in the order they are given, which is how a caller
// can remove them later.
bool NavMesh::Build(const NavMeshGeometry& geometry, int obstacleCapacity,
                    std::span<const NavObstacleShape> standing) {
    Clear();
    const NavMeshSettings& s = _settings;
    const float cs = s.CellSize;
    const float ch = s.CellHeight;
    // Agent heights in cells must also fit a voxel column (8191 cells).
    if (!(cs > 0.0f) || !(ch > 0.0f) || !(s.AgentRadius >= 0.0f) || !(s.AgentHeight > 0.0f) ||
        !(s.AgentMaxClimb >= 0.0f) || !(s.AgentHeight / ch < 4096.0f) || !(s.AgentMaxClimb / ch < 4096.0f)) {
        Log::Warning("NavMesh: unusable cell or agent sizes");
        return false;
    }
    const int walkableRadius = WalkableRadiusCells(s);
    // The constructor found no room for a tile of 16 cells next to the border.
    if (_settings.TileSize < 16) {
        Log::Warning("NavMesh: the agent radius is too large for the cell size");
        return false;
    }

    // Triangles that are flat enough to walk on, turned to face up for Recast.
    const float minUp = std::cos(glm::radians(s.AgentMaxSlope));
    std::vector<float> verts;
    std::vector<int> tris;
    std::unordered_set<TriangleKey, TriangleKeyHash> seen;
    seen.reserve(geometry.Triangles.size() / 3);
    verts.reserve(geometry.Triangles.size() * 3);
    tris.reserve(geometry.Triangles.size());
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    // One or two indices left over at the end are ignored. A triangle with an index out of range
    // is skipped as a whole, and once one index fails the later ones are not looked up.
    for (std::size_t t = 0; t + 2 < geometry.Triangles.size(); t += 3) {
        glm::vec3 v[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = geometry.Triangles[t + static_cast<std::size_t>(k)];
            valid = valid && index >= 0 && index < static_cast<int>(geometry.Vertices.size());
            if (valid) {
                v[k] = geometry.Vertices[static_cast<std::size_t>(index)];
            }
        }
        if (!valid) {
            continue;
        }
        glm::vec3 normal = glm::cross(v[1] - v[0], v[2] - v[0]);
        const float length = glm::length(normal);
        // The length is twice the triangle's area. The negated test drops slivers as well as
        // triangles with NaN corners, and it keeps the division by length below from dividing by
        // zero.
        if (!(length > 1e-8f)) {
            continue;
        }
        // Swapping two corners reverses the winding, so it does not matter which way round the
        // source triangle was given. Without this, floors wound the other way would fail the slope
        // test.
        if (normal.y < 0.0f) {
            std::swap(v[1], v[2]);
            normal = -normal;
        }
        // The quotient is the cosine of the slope. At a limit of 45 degrees minUp is about 0.707,
        // so a ramp of 30 degrees (0.866) stays and one of 60 degrees (0.5) goes.
        if (normal.y / length < minUp) {
            continue;
        }
        // The same triangle twice (looks of one floor stacked in place) voxelises the same.
        const std::size_t first = static_cast<std::size_t>(
            std::min_element(v, v + 3,
                             [](const glm::vec3& a, const glm::vec3& b) {
                                 return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
                             }) -
            v);
        // Starting at the lowest corner gives one key for B C A, C A B and A B C. The winding
        // agrees already, because the triangles reaching this point face up.
        TriangleKey key{};
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3& p = v[(first + k) % 3];
            key[3 * k] = p.x;
            key[3 * k + 1] = p.y;
            key[3 * k + 2] = p.z;
        }
        if (!seen.insert(key).second) {
            continue;
        }
        for (const glm::vec3& p : v) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // A flat face lying exactly on a voxel boundary would be rounded up by one cell;
            // half a cell down makes floors at whole cell heights come out exact.
            verts.push_back(p.x);
            verts.push_back(p.y - 0.5f * ch);
            verts.push_back(p.z);
            // Corners are not shared between triangles, so the index of a corner is just its
            // position in the list.
            tris.push_back(static_cast<int>(tris.size()));
        }
    }
    if (tris.empty()) {
        return false;
    }
    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int triangleCount = static_cast<int>(tris.size() / 3);
    const std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_WALKABLE_AREA);

    // The bottom is a whole number of cells, so voxel boundaries fall on multiples of CellHeight,
    // which the half-cell shift above counts on. The slack of two cells also holds that shift:
    // with cells of 0.25 and a lowest floor at 1.1 the bottom is (4 - 2) * 0.25 = 0.5.
    _boundsMin = {lo.x, (std::floor(lo.y / ch) - 2.0f) * ch, lo.z};
    _boundsMax = {hi.x, (std::ceil(hi.y / ch) + 2.0f) * ch + s.AgentHeight, hi.z};

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Height is rounded up and climb down, so the voxel agent can do no more than the real one.
    // With cells of 0.25, a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / ch));
    cfg.walkableRadius = walkableRadius;
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / cs);
    cfg.maxSimplificationError = s.EdgeMaxError;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.TileSize;
    // A tile is voxelised together with a strip of its neighbours, so that eroding by the agent
    // radius sees the floor next door. Without the strip, the tile's own edge would count as a
    // wall and open a gap along the seam. A tile of 64 cells with a radius of 3 gets a border of 6
    // and is 76 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const float tileWorld = static_cast<float>(s.TileSize) * cs;
    const double tilesX = std::ceil((static_cast<double>(_boundsMax.x) - _boundsMin.x) / tileWorld);
    const double tilesZ = std::ceil((static_cast<double>(_boundsMax.z) - _boundsMin.z) / tileWorld);
    // At most 16384 tiles, for example 128 by 128. The product is tested as a double before
    // integer grid sizes are computed, so huge bounds cannot overflow them, and the negated form
    // refuses NaN as well.
    if (!(tilesX * tilesZ <= static_cast<double>(1 << 14))) {
        Log::Warning("NavMesh: the walkable floor is too large to build");
        return false;
    }
    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(Ptr(_boundsMin), Ptr(_boundsMax), cs, &gridW, &gridH);
    // Rounded up, so that a partly filled tile counts: 130 cells in tiles of 64 give (130 + 63) /
    // 64 = 3. Floor without width along an axis still gets one tile there.
    _tilesX = std::max(1, (gridW + s.TileSize - 1) / s.TileSize);
    _tilesZ = std::max(1, (gridH + s.TileSize - 1) / s.TileSize);

    // Each tile voxelises only the triangles that reach it or its border.
    const float border = static_cast<float>(cfg.borderSize) * cs;
    std::vector<std::vector<int>> tileTriangles(static_cast<std::size_t>(_tilesX) *
                                                static_cast<std::size_t>(_tilesZ));
    // Clamped because the margin below reaches past the grid; a coordinate before the origin falls
    // into tile 0 and one beyond the end into the last tile.
    const auto tileOf = [&](float coordinate, float origin, int tiles) {
        const float t = std::floor((coordinate - origin) / tileWorld);
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(tiles - 1)));
    };
    for (int t = 0; t < triangleCount; ++t) {
        float minX = std::numeric_limits<float>::max();
        float minZ = minX;
        float maxX = std::numeric_limits<float>::lowest();
        float maxZ = maxX;
        for (int k = 0; k < 3; ++k) {
            const float* p =
                &verts[3 * static_cast<std::size_t>(
                               tris[3 * static_cast<std::size_t>(t) + static_cast<std::size_t>(k)])];
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
        // One cell more than the border, so that rounding at a tile's edge does not leave out a
        // triangle. With tiles 16 wide and a margin of 2, a triangle from x = 12 to 15 reaches 17
        // and enters tiles 0 and 1. A tile listed needlessly costs only time, as Recast clips the
        // triangle to the tile's field.
        const float margin = border + cs;
        const int x0 = tileOf(minX - margin, _boundsMin.x, _tilesX);
        const int x1 = tileOf(maxX + margin, _boundsMin.x, _tilesX);
        const int z0 = tileOf(minZ - margin, _boundsMin.z, _tilesZ);
        const int z1 = tileOf(maxZ + margin, _boundsMin.z, _tilesZ);
        for (int tz = z0; tz <= z1; ++tz) {
            for (int tx = x0; tx <= x1; ++tx) {
                std::vector<int>& list =
                    tileTriangles[static_cast<std::size_t>(tz) * static_cast<std::size_t>(_tilesX) +
                                  static_cast<std::size_t>(tx)];
                const std::size_t at = 3 * static_cast<std::size_t>(t);
                list.insert(list.end(), tris.begin() + static_cast<std::ptrdiff_t>(at),
                            tris.begin() + static_cast<std::ptrdiff_t>(at + 3));
            }
        }
    }

    rcContext ctx(false);
    std::vector<LayerData> layers;
    // Until the tile cache takes the layers over, a return on failure has to call this first or
    // their buffers leak.
    auto freeLayers = [&layers] {
        for (LayerData& l : layers) {
            dtFree(l.data);
        }
        layers.clear();
    };
    for (int tz = 0; tz < _tilesZ; ++tz) {
        for (int tx = 0; tx < _tilesX; ++tx) {
            float tmin[3] = {_boundsMin.x + static_cast<float>(tx) * tileWorld, _boundsMin.y,
                             _boundsMin.z + static_cast<float>(tz) * tileWorld};
            float tmax[3] = {tmin[0] + tileWorld, _boundsMax.y, tmin[2] + tileWorld};
            tmin[0] -= border;
            tmin[2] -= border;
            tmax[0] += border;
            tmax[2] += border;

            const std::vector<int>& tileTris =
                tileTriangles[static_cast<std::size_t>(tz) * static_cast<std::size_t>(_tilesX) +
                              static_cast<std::size_t>(tx)];
            // A tile without floor gets no layer, and so no mesh tile later.
            if (tileTris.empty()) {
                continue;
            }
            std::unique_ptr<rcHeightfield, RecastDeleter> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, tmin, tmax, cs, ch) ||
                !rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tileTris.data(), areas.data(),
                                      static_cast<int>(tileTris.size() / 3), *solid, cfg.walkableClimb)) {
                freeLayers();
                return false;
            }
            // The order matters. First, spans within the climb above a walkable one become
            // walkable; then spans next to a drop deeper than the climb are taken out; last go the
            // spans with less room above them than the agent's height.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

            std::unique_ptr<rcCompactHeightfield, RecastDeleter> chf(rcAllocCompactHeightfield());
            if (!chf ||
                !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
                freeLayers();
                return false;
            }
            // The solid field is not needed once the compact one exists; freeing it here keeps the
            // peak memory of a tile down.
            solid.reset();
            // A tile cache layer holds one height per column, so floors above one another, such as
            // a bridge and the path below it, are split into layers of their own.
            std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter> lset(rcAllocHeightfieldLayerSet());
            if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
                freeLayers();
                return false;
            }
            for (int i = 0; i < lset->nlayers && i < 255; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = tz;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                // The byte casts lose nothing, as the constructor keeps the tile size with its
                // border within 255 cells.
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                LayerData out;
                if (dtStatusFailed(dtBuildTileCacheLayer(_compressor.get(), &header, layer.heights,
                                                         layer.areas, layer.cons, &out.data, &out.size))) {
                    freeLayers();
                    return false;
                }
                layers.push_back(out);
            }
        }
    }
    if (layers.empty()) {
        return false;
    }

    const int layerCount = static_cast<int>(layers.size());
    if (layerCount > (1 << 14)) {
        Log::Warning("NavMesh: the floor needs more tiles than a mesh holds; parts of it are left out");
    }
    // A 32-bit poly ref packs a salt, a tile and a polygon. The 22 bits shared by the last two
    // leave 10 for the salt, the fewest Detour accepts. Five layers round up to 8 tiles, so 3 bits
    // go to tiles and 19 to polygons; at the cap of 14 tile bits, 8 are left, which allows 256
    // polygons a tile.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(layerCount)))), 14);
    const int polyBits = 22 - tileBits;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, Ptr(_boundsMin));
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = s.TileSize;
    tcp.height = s.TileSize;
    tcp.walkableHeight = s.AgentHeight;
    tcp.walkableRadius = s.AgentRadius;
    tcp.walkableClimb = s.AgentMaxClimb;
    tcp.maxSimplificationError = s.EdgeMaxError;
    tcp.maxTiles = 1 << tileBits;
    // A slot holds one piece and not one shape, so the capacity has to be counted in pieces, as
    // PieceCount gives them. The 16 are spare: a capacity of 100 makes 116 slots. The upper cap is
    // there because an obstacle ref keeps its slot index in 16 bits.
    tcp.maxObstacles = std::clamp(obstacleCapacity + 16, 16, 0xffff);

    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, Ptr(_boundsMin));
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << polyBits;

    _cache.reset(dtAllocTileCache());
    _mesh.reset(dtAllocNavMesh());
    if (!_cache || !_mesh ||
        dtStatusFailed(_cache->init(&tcp, _alloc.get(), _compressor.get(), _meshProcess.get())) ||
        dtStatusFailed(_mesh->init(&nmp))) {
        freeLayers();
        Clear();
        return false;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // With this flag the cache frees the buffer itself, but only once it has accepted the
        // tile. A refused one, for instance when the cache is full, is still ours to free, and its
        // part of the floor is missing.
        if (dtStatusFailed(
                _cache->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(layers[i].data);
        }
        layers[i].data = nullptr;
    }
    layers.clear();
    _obstacles.reserve(static_cast<std::size_t>(std::max(obstacleCapacity, 0)));
    // RequestPiece warns once per build about missing room.
    _warnedFull = false;
    BuildTiles(standing);
    _query.reset(dtAllocNavMeshQuery());
    if (!_query || dtStatusFailed(_query->init(_mesh.get(), std::max(_settings.MaxSearchNodes, 64)))) {
        Clear();
        return false;
    }
    _filter->setIncludeFlags(WalkableFlag);
    _filter->setExcludeFlags(0);
    return true;
}

// Grows the shape by the agent's size and calls fn with boxes or cylinders small enough for one
// request. The pieces follow the tile cache's conventions and not those of the input: a cylinder's
// Center is at its foot and its HalfExtents.y is the full height, while a box's Center is its
// middle. Shapes with a number that is not finite yield no pieces.
template <class Fn>
void NavMesh::ForEachPiece(const NavObstacleShape& shape, Fn fn) const {
    const NavMeshSettings& s = _settings;
    const auto finite = [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!finite(shape.Center) || !finite(shape.HalfExtents) || !std::isfinite(shape.Yaw)) {
        return;
    }
    // Walls block an agent's centre within its radius, and its head: the blocked heights
    // reach one agent height below the solid.
    const float bottom = shape.Center.y - std::abs(shape.HalfExtents.y) - s.AgentHeight;
    // A box centred at y = 1 with half height 1 and an agent 2 high blocks from -2 to 2. Floor at
    // -1 is blocked too, since only 1 unit is free between it and the solid.
    const float top = shape.Center.y + std::abs(shape.HalfExtents.y);
    const float centerY = 0.5f * (bottom + top);
    const float halfY = 0.5f * (top - bottom);
    // For tiles 16 wide the limit below is 0.95 * 16 / 2.82, about 5.39; a square piece of that
    // half size has bounds 15.2 wide however it is turned.
    const float tileWorld = static_cast<float>(s.TileSize) * s.CellSize;
    // A piece whose bounds are at most one tile wide touches at most two by two tiles.
    const float limit = 0.95f * tileWorld / (2.0f * ObstacleBoundsFactor);

    if (shape.ShapeKind == NavObstacleShape::Kind::Cylinder) {
        // A cylinder with uneven half sizes is taken as a round one of the larger size.
        const float radius =
            std::max(std::abs(shape.HalfExtents.x), std::abs(shape.HalfExtents.z)) + s.AgentRadius;
        // A cylinder's bounds are the square around it.
        if (2.0f * radius <= 0.95f * tileWorld) {
            fn(NavObstacleShape{NavObstacleShape::Kind::Cylinder,
                                {shape.Center.x, bottom, shape.Center.z},
                                {radius, top - bottom, radius},
                                0.0f});
            return;
        }
        // Too big for one request: a square around it, cut like a box.
        NavObstacleShape box{
            NavObstacleShape::Kind::Box, shape.Center, {radius, shape.HalfExtents.y, radius}, 0.0f};
        // The box branch adds the agent radius itself, so it comes off here; otherwise it would
        // count twice.
        box.HalfExtents -= glm::vec3(s.AgentRadius, 0.0f, s.AgentRadius);
        ForEachPiece(box, fn);
        return;
    }
    const float hx = std::abs(shape.HalfExtents.x) + s.AgentRadius;
    const float hz = std::abs(shape.HalfExtents.z) + s.AgentRadius;
    // Beyond MaxPieces a side, pieces grow and may not block every tile they reach.
    constexpr float MaxPieces = 256.0f;
    // At least one piece, even for a box without width. A grown half size of 12 with the limit of
    // 5.39 needs 3 pieces of half size 4, whose centres lie at -8, 0 and 8 before the turn.
    const int nx = static_cast<int>(std::clamp(std::ceil(hx / limit), 1.0f, MaxPieces));
    const int nz = static_cast<int>(std::clamp(std::ceil(hz / limit), 1.0f, MaxPieces));
    const float px = hx / static_cast<float>(nx);
    const float pz = hz / static_cast<float>(nz);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            const glm::vec3 local(-hx + (2.0f * static_cast<float>(i) + 1.0f) * px, 0.0f,
                                  -hz + (2.0f * static_cast<float>(j) + 1.0f) * pz);
            glm::vec3 center =
                glm::vec3(shape.Center.x, centerY, shape.Center.z) + RotateYaw(local, shape.Yaw);
            center.y = centerY;
            fn(NavObstacleShape{NavObstacleShape::Kind::Box, center, {px, halfY, pz}, shape.Yaw});
        }
    }
}

// Counts the slots a shape takes in the tile cache. It uses the settings alone, so it can be
// called before Build to work out obstacleCapacity.
int NavMesh::PieceCount(const NavObstacleShape& shape) const {
    int count = 0;
    ForEachPiece(shape, [&count](const NavObstacleShape&) { ++count; });
    return count;
}

// Has to run before each request that AddObstacle or RemoveObstacle makes. A shape of 20 pieces is
// processed after 8 and again after 16, which leaves 4 waiting, so part of a large shape can be in
// the mesh before ApplyObstacleChanges is called.
void NavMesh::BeforeRequest() {
    if (_requestsInFlight >= RequestBatch) {
        ProcessRequests();
    }
}

bool NavMesh::ProcessRequests() {
    if (!_cache || !_mesh) {
        return false;
    }
    // Even a run that stops halfway may have replaced tiles, so the remembered paths go first.
    ForgetPaths();
    bool upToDate = false;
    // Each update rebuilds one tile; the bound only guards against a cache that never settles.
    for (int guard = 0; !upToDate && guard < 4096; ++guard) {
        if (dtStatusFailed(_cache->update(0.0f, _mesh.get(), &upToDate))) {
            break;
        }
    }
    _requestsInFlight = 0;
    return upToDate;
}

bool NavMesh::RequestPiece(ObstacleRecord& record, const NavObstacleShape& piece) {
    dtObstacleRef ref = 0;
    dtStatus status;
    if (piece.ShapeKind == NavObstacleShape::Kind::Cylinder) {
        // Passed as they are: the foot of the cylinder, its radius and its full height, as
        // ForEachPiece hands them out.
        status = _cache->addObstacle(Ptr(piece.Center), piece.HalfExtents.x, piece.HalfExtents.y, &ref);
    } else {
        status = _cache->addBoxObstacle(Ptr(piece.Center), Ptr(piece.HalfExtents), piece.Yaw, &ref);
    }
    // A refused piece is left out, while the shape keeps its id and its other pieces. The warning
    // comes once per build, so that a full cache does not flood the log.
    if (dtStatusFailed(status) || ref == 0) {
        if (!_warnedFull) {
            _warnedFull = true;
            Log::Warning("NavMesh: no room for more obstacles; some walls do not block walking");
        }
        return false;
    }
    record.Pieces.push_back(ref);
    ++_requestsInFlight;
    return true;
}

void NavMesh::BuildTiles(std::span<const NavObstacleShape> standing) {
    // The tile cache takes obstacles in batches whose tiles it then rebuilds one by one, at most
    // 64 requests and 64 tiles a batch. The pieces go in sorted by tile, so that each batch
    // covers a few neighbouring tiles, which are then built once with all their obstacles; a
    // tile is built again only when its pieces straddle two batches.
    struct Piece {
        NavObstacleShape Shape;
        // The pieces are sorted below and lose the order of their shapes; this leads each one back
        // to the record that must hold its ref.
        ObstacleId Owner = 0;
        int TileX = 0;
        int TileZ = 0;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < standing.size(); ++i) {
        // A shape takes an id even when it yields no pieces, so the ids keep matching the
        // positions in the span.
        const ObstacleId id = static_cast<ObstacleId>(_obstacles.size());
        _obstacles.emplace_back().Used = true;
        ForEachPiece(standing[i], [&](const NavObstacleShape& piece) {
            pieces.push_back({piece, id, 0, 0});
        });
    }
    const float tileWorld = static_cast<float>(_settings.TileSize) * _settings.CellSize;
    // The bounds the tile cache gives a piece, a little larger so that the tiles found here hold
    // every tile it touches.
    const auto bounds = [](const NavObstacleShape& piece, glm::vec3& lo, glm::vec3& hi) {
        constexpr float Margin = 1e-3f;
        if (piece.ShapeKind == NavObstacleShape::Kind::Cylinder) {
            const glm::vec3 r(piece.HalfExtents.x, 0.0f, piece.HalfExtents.x);
            lo = piece.Center - r;
            hi = piece.Center + r + glm::vec3(0.0f, piece.HalfExtents.y, 0.0f);
        } else {
            // The square around the box at whatever yaw it has: 1.41 is about the square root of
            // 2, the ratio of a square's half diagonal to its half side.
            const float r = ObstacleBoundsFactor * std::max(piece.HalfExtents.x, piece.HalfExtents.z);
            lo = piece.Center - glm::vec3(r, piece.HalfExtents.y, r);
            hi = piece.Center + glm::vec3(r, piece.HalfExtents.y, r);
        }
        lo -= glm::vec3(Margin);
        hi += glm::vec3(Margin);
    };
    for (Piece& piece : pieces) {
        glm::vec3 lo;
        glm::vec3 hi;
        bounds(piece.Shape, lo, hi);
        // The tile of the lowest corner serves as the sort key only, so it does no harm that it is
        // -1 for a piece hanging over the edge of the mesh.
        piece.TileX = static_cast<int>(std::floor((lo.x - _boundsMin.x) / tileWorld));
        piece.TileZ = static_cast<int>(std::floor((lo.z - _boundsMin.z) / tileWorld));
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return std::tie(a.TileZ, a.TileX) < std::tie(b.TileZ, b.TileX);
    });

    constexpr int MaxBatchTiles = 64;
    constexpr int MaxBatchRequests = 64;
    constexpr int MaxTouched = 8; // DT_MAX_TOUCHED_TILES
    std::vector<dtCompressedTileRef> batchTiles;
    // Indexed by a tile's slot in the cache. It records which tiles a batch has built, so that the
    // last loop can leave them alone.
    std::vector<bool> built(static_cast<std::size_t>(_cache->getTileCount()), false);
    const auto flush = [&] {
        ProcessRequests();
        for (const dtCompressedTileRef ref : batchTiles) {
            built[_cache->decodeTileIdTile(ref)] = true;
        }
        batchTiles.clear();
    };
    for (const Piece& piece : pieces) {
        glm::vec3 lo;
        glm::vec3 hi;
        bounds(piece.Shape, lo, hi);
        dtCompressedTileRef touched[MaxTouched];
        int touchedCount = 0;
        // Layers count as tiles of their own here, so a piece can touch more than four of them
        // where floors lie above one another.
        _cache->queryTiles(Ptr(lo), Ptr(hi), touched, &touchedCount, MaxTouched);
        int fresh = 0;
        for (int t = 0; t < touchedCount; ++t) {
            // Counts the tiles this piece would add before it joins, so that the batch is flushed
            // while it still fits. With 62 tiles in the batch and a piece touching 4, one of them
            // listed already, 62 + 3 = 65 is over the limit; after the flush all 4 start the next
            // batch.
            fresh += std::find(batchTiles.begin(), batchTiles.end(), touched[t]) == batchTiles.end() ? 1 : 0;
        }
        if (static_cast<int>(batchTiles.size()) + fresh > MaxBatchTiles ||
            _requestsInFlight >= MaxBatchRequests) {
            flush();
        }
        for (int t = 0; t < touchedCount; ++t) {
            if (std::find(batchTiles.begin(), batchTiles.end(), touched[t]) == batchTiles.end()) {
                batchTiles.push_back(touched[t]);
            }
        }
        RequestPiece(_obstacles[static_cast<std::size_t>(piece.Owner)], piece.Shape);
    }
    // The last batch is still waiting here; its tiles must be marked as built before the loop
    // below looks for the others.
    flush();
    // The tiles no obstacle touches.
    for (int tz = 0; tz < _tilesZ; ++tz) {
        for (int tx = 0; tx < _tilesX; ++tx) {
            // Room enough for the 255 layers that Build keeps per tile.
            dtCompressedTileRef refs[256];
            const int count = _cache->getTilesAt(tx, tz, refs, 256);
            for (int i = 0; i < count; ++i) {
                if (!built[_cache->decodeTileIdTile(refs[i])]) {
                    _cache->buildNavMeshTile(refs[i], _mesh.get());
                }
            }
        }
    }
    // The standing obstacles are in the tiles already, so the next ApplyObstacleChanges has
    // nothing to report.
    _changed = false;
}

// Returns an id whenever a mesh exists, even if no piece found room, so a caller can pass it to
// RemoveObstacle regardless. The walkable floor follows when the requests are processed, at the
// latest in ApplyObstacleChanges. Freed ids are used again, the last freed first.
NavMesh::ObstacleId NavMesh::AddObstacle(const NavObstacleShape& shape) {
    if (!_cache) {
        return NoObstacle;
    }
    ObstacleId id;
    if (!_freeObstacles.empty()) {
        id = _freeObstacles.back();
        _freeObstacles.pop_back();
    } else {
        id = static_cast<ObstacleId>(_obstacles.size());
        _obstacles.emplace_back();
    }
    ObstacleRecord& record = _obstacles[static_cast<std::size_t>(id)];
    record.Used = true;
    record.Pieces.clear();
    ForEachPiece(shape, [&](const NavObstacleShape& piece) {
        BeforeRequest();
        if (RequestPiece(record, piece)) {
            _changed = true;
        }
    });
    return id;
}

// Unknown ids and ids removed already are ignored. Once removed, an id may be given to another
// shape, so its holder has to drop it; a second removal could otherwise hit that shape.
void NavMesh::RemoveObstacle(ObstacleId id) {
    if (!_cache || id < 0 || id >= static_cast<ObstacleId>(_obstacles.size())) {
        return;
    }
    ObstacleRecord& record = _obstacles[static_cast<std::size_t>(id)];
    if (!record.Used) {
        return;
    }
    for (const dtObstacleRef ref : record.Pieces) {
        BeforeRequest();
        if (dtStatusSucceed(_cache->removeObstacle(ref))) {
            ++_requestsInFlight;
            _changed = true;
        }
    }
    record.Pieces.clear();
    record.Used = false;
    _freeObstacles.push_back(id);
}

// Meant to be called once after a group of changes, since each processing rebuilds tiles. Returns
// whether there were changes to apply, which tells callers that paths they hold may be out of
// date.
bool NavMesh::ApplyObstacleChanges() {
    if (!_changed) {
        return false;
    }
    ProcessRequests();
    _changed = false;
    return true;
}

std::optional<NavMesh::Nearest> NavMesh::FindNearest(const glm::vec3& point, const glm::vec3& extents) const {
    if (!_query) {
        return std::nullopt;
    }
    Nearest nearest;
    // Detour reports success with a ref of 0 when the box holds no polygon, so the status alone
    // does not show that something was found. The extents are half sizes around the point.
    dtPolyRef ref = 0;
    if (dtStatusFailed(
            _query->findNearestPoly(Ptr(point), Ptr(extents), _filter.get(), &ref, Ptr(nearest.Position))) ||
        ref == 0) {
        return std::nullopt;
    }
    nearest.Ref = ref;
    return nearest;
}

std::optional<NavMesh::Nearest> NavMesh::FindNearestAnywhere(const glm::vec3& point) const {
    if (auto near = FindNearest(point, _settings.QueryExtents)) {
        return near;
    }
    // Far from the floor: search a box that holds the whole mesh seen from the point.
    const glm::vec3 reach = glm::max(glm::abs(point - _boundsMin), glm::abs(point - _boundsMax));
    // Half sizes again: for a point at x = 100 and a mesh from 0 to 10 the reach is 100, so the
    // box spans 0 to 200 and holds the mesh. The extra 1 gives slack at the edges. This search
    // visits far more tiles, so the small box is tried first.
    return FindNearest(point, reach + glm::vec3(1.0f));
}

bool NavMesh::LiesOn(const glm::vec3& point, const glm::vec3& meshPoint) const {
    // Equal x and z mean that the nearest mesh point is straight above or below, so the point is
    // over the floor and not beside it. What remains is a height difference, accepted up to
    // DestinationSnapHeight.
    return std::abs(point.x - meshPoint.x) <= 1e-3f && std::abs(point.z - meshPoint.z) <= 1e-3f &&
           std::abs(point.y - meshPoint.y) <= _settings.DestinationSnapHeight;
}

std::optional<glm::vec3> NavMesh::Place(const glm::vec3& point) const {
    auto near = FindNearest(point, _settings.QueryExtents);
    if (!near) {
        return std::nullopt;
    }
    // A point over the floor keeps its own height instead of jumping to the voxel height of the
    // mesh. Unlike NearestPoint, this does not search beyond QueryExtents.
    return LiesOn(point, near->Position) ? point : near->Position;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point) const {
    if (auto near = FindNearestAnywhere(point)) {
        return near->Position;
    }
    return std::nullopt;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // Negated so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    auto near = FindNearest(point, glm::vec3(std::max(maxDistance, 1e-3f)));
    // The search box reaches further at its corners than the distance allows: for a distance of 2
    // a corner is about 3.46 away. So the result is measured once more.
    if (!near || glm::distance(near->Position, point) > maxDistance) {
        return std::nullopt;
    }
    return near->Position;
}

glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& delta) const {
    auto start = FindNearest(from, _settings.QueryExtents);
    if (!start) {
        // Without a mesh nearby there is nothing to hold the move, and it goes through unchanged.
        return from + delta;
    }
    // The step starts from the point on the mesh and not from the given one, so a small offset
    // from the floor is gone after the move.
    const glm::vec3 target = start->Position + delta;
    constexpr int MaxVisited = 32;
    dtPolyRef visited[MaxVisited];
    int visitedCount = 0;
    glm::vec3 result = start->Position;
    if (dtStatusFailed(_query->moveAlongSurface(start->Ref, Ptr(start->Position), Ptr(target), _filter.get(),
                                                Ptr(result), visited, &visitedCount, MaxVisited)) ||
        visitedCount == 0) {
        return start->Position;
    }
    float height = 0.0f;
    // moveAlongSurface slides along walls but does not fit the height to the floor. The last
    // polygon visited is the one the result lies in, so the height is read from there; if that
    // fails, the height from the move stays.
    if (dtStatusSucceed(_query->getPolyHeight(visited[visitedCount - 1], Ptr(result), &height))) {
        result.y = height;
    }
    return result;
}

namespace {

// Compares bytes, in keeping with PathSlot, which hashes the same bytes. 0.0 and -0.0 count as
// different, which costs a repeated search and nothing else.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void NavMesh::ForgetPaths() {
    // Entries of older generations read as empty; on the rare wrap the table is wiped.
    if (++_pathGeneration == 0) {
        for (CachedPath& entry : _pathCache) {
            entry.Generation = 0;
        }
        // Wiped entries hold 0, so the current generation must not be 0 or they would pass as
        // valid.
        _pathGeneration = 1;
    }
}

std::size_t NavMesh::PathSlot(const glm::vec3& from, const glm::vec3& to, std::size_t room) const {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    mix(&from, sizeof(from));
    mix(&to, sizeof(to));
    mix(&room, sizeof(room));
    // The shift mixes high bits into the low ones that choose the slot. The mask works as a
    // remainder only while PathCacheSize is a power of two.
    return static_cast<std::size_t>(hash ^ (hash >> 29)) & (PathCacheSize - 1);
}

// Answers a repeated query from a table with one entry per slot, where a newer path replaces the
// older one. The table is allocated at the first search. The size of the corners span is part of
// the key, because the same ends with less room can give a truncated path.
NavPath NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners) {
    if (!_query || corners.size() < 2) {
        return {};
    }
    if (_pathCache.empty()) {
        _pathCache.resize(PathCacheSize);
    }
    const std::size_t room = corners.size();
    CachedPath& entry = _pathCache[PathSlot(from, to, room)];
    // Different queries can share a slot, so the whole key is compared and not just the slot; the
    // generation rules out paths found before the last rebuild.
    if (entry.Generation == _pathGeneration && entry.Room == room && SameBits(entry.From, from) &&
        SameBits(entry.To, to)) {
        std::copy_n(entry.Corners, entry.Path.CornerCount, corners.begin());
        return entry.Path;
    }
    const NavPath path = FindPathUncached(from, to, corners);
    // A path with more corners than an entry holds is not stored and is searched anew each time;
    // the slot keeps what it had.
    if (path.CornerCount <= CachedPath::MaxCorners) {
        entry.From = from;
        entry.To = to;
        entry.Room = room;
        entry.Generation = _pathGeneration;
        entry.Path = path;
        std::copy_n(corners.begin(), path.CornerCount, entry.Corners);
    }
    return path;
}

NavPath NavMesh::FindPathUncached(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners) {
    NavPath path;
    if (!_query || corners.size() < 2) {
        return path;
    }
    // The start has to be near the mesh, as an agent stands there, while the destination may lie
    // anywhere and is moved to the nearest floor.
    const auto start = FindNearest(from, _settings.QueryExtents);
    const auto end = FindNearestAnywhere(to);
    if (!start || !end) {
        return path;
    }
    int polyCount = 0;
    const dtStatus found =
        _query->findPath(start->Ref, end->Ref, Ptr(start->Position), Ptr(end->Position), _filter.get(),
                         _pathPolys.data(), &polyCount, static_cast<int>(_pathPolys.size()));
    if (dtStatusFailed(found) || polyCount == 0) {
        return path;
    }
    // When the destination cannot be reached, Detour still succeeds and returns the way to the
    // polygon nearest to it, so the last polygon tells the two cases apart.
    const bool reached = _pathPolys[static_cast<std::size_t>(polyCount - 1)] == end->Ref;
    glm::vec3 endPosition = end->Position;
    if (!reached) {
        // The search stopped at the polygon closest to the destination: end on its nearest point.
        _query->closestPointOnPoly(_pathPolys[static_cast<std::size_t>(polyCount - 1)], Ptr(end->Position),
                                   Ptr(endPosition), nullptr);
        // Tells a destination that is cut off from a search that ran out of nodes or polygon room;
        // in the second case a complete way may still exist.
        path.Truncated = dtStatusDetail(found, DT_OUT_OF_NODES) || dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
    }
    // The smaller of the caller's room and the work buffer counts: a span of 32 with MaxCorners at
    // 16 gets at most 16 corners.
    const int maxCorners = static_cast<int>(std::min(corners.size(), _straight.size() / 3));
    int cornerCount = 0;
    const dtStatus straight =
        _query->findStraightPath(Ptr(start->Position), Ptr(endPosition), _pathPolys.data(), polyCount,
                                 _straight.data(), nullptr, nullptr, &cornerCount, maxCorners, 0);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        return path;
    }
    // The corners stop short of the end here, although path.End below still names the end itself.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) {
        path.Truncated = true;
    }
    for (int i = 0; i < cornerCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        corners[static_cast<std::size_t>(i)] = {_straight[k], _straight[k + 1], _straight[k + 2]};
    }
    // A destination over the mesh, within the rounding of the voxel heights, is reached exactly.
    path.End = reached && LiesOn(to, end->Position) ? to : endPosition;
    // The last corner of a truncated path may be a point on the way; overwriting it with the end
    // would draw a straight line through walls.
    if (!path.Truncated) {
        corners[static_cast<std::size_t>(cornerCount - 1)] = path.End;
    }
    path.CornerCount = cornerCount;
    path.Status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

int NavMesh::TileCount() const {
    if (!_mesh) {
        return 0;
    }
    // Through a const reference, as the overload of getTile that Detour makes public is the const
    // one.
    const dtNavMesh& mesh = *_mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        // The mesh has a fixed array of slots, and a slot without a header holds no tile. Layers
        // above one another count separately.
        const dtMeshTile* tile = mesh.getTile(i);
        count += (tile != nullptr && tile->header != nullptr) ? 1 : 0;
    }
    return count;
}

int NavMesh::PolygonCount() const {
    if (!_mesh) {
        return 0;
    }
    const dtNavMesh& mesh = *_mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            // Counts what is in the mesh now, so the number changes as obstacles cut tiles into
            // more or fewer polygons.
            count += tile->header->polyCount;
        }
    }
    return count;
}

} // namespace Platform
