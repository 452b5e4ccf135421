/*
 * Turns the raw pointers of Recast and Detour into move-only handles, so an early return frees
 * whatever was made so far. TileData does the same for a plain byte buffer, keeping its size
 * beside it until release() gives the buffer away.
 */
#pragma once
// Owners for Recast and Detour objects, each freed by its library's own call.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>

namespace engine::nav_detail {

// The free function is part of the type, so an owner is built from the bare pointer alone.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};

using NavMeshPtr = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Deleter<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Deleter<dtCrowd, dtFreeCrowd>>;
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One tile's Detour data, allocated by Detour (dtAlloc) until a mesh takes it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  TileData() = default;
  TileData(unsigned char* d, int s) : data(d), size(s) {}
  TileData(TileData&& o) noexcept : data(o.data), size(o.size) { o.data = nullptr; }
  TileData& operator=(TileData&& o) noexcept {
    // The old buffer passes to o and is freed with it.
    std::swap(data, o.data);
    std::swap(size, o.size);
    return *this;
  }
  ~TileData() {
    if (data) dtFree(data);
  }
  // The destructor then frees nothing: the caller must pass the buffer on or dtFree it.
  unsigned char* release() {
    unsigned char* d = data;
    data = nullptr;
    return d;
  }
};

}  // namespace engine::nav_detail
