/*
 * Stores built navigation meshes in files named by their key, and holds one more in memory for the
 * whole process. A file is a header followed by each tile's size and bytes. Loading returns a mesh
 * only after the header, every tile's own header and the checksum over all tiles have matched;
 * otherwise the caller gets nothing and has to build. The mesh in memory is copied both on the way
 * in and on the way out.
 */
#include "platform/nav/nav_cache.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include <unistd.h>

namespace engine {

using namespace nav_detail;

namespace {

constexpr std::uint32_t kMagic = 0x564e4853;  // "SHNV"
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kMaxTiles = 1u << 14;
// Checked before allocating, so a damaged size cannot ask for a huge buffer.
constexpr std::int32_t kMaxTileBytes = 64 << 20;

// Copies the tile bytes too, because installing a mesh hands its buffers to Detour. They come from
// dtAlloc since Detour releases them with its own allocator.
BuiltNavMesh copy_of(const BuiltNavMesh& m) {
  BuiltNavMesh out;
  out.params = m.params;
  for (auto& t : m.tiles) {
    TileData c(static_cast<unsigned char*>(dtAlloc(t.size, DT_ALLOC_PERM)), t.size);
    std::memcpy(c.data, t.data, std::size_t(t.size));
    out.tiles.push_back(std::move(c));
  }
  return out;
}

struct Remembered {
  std::mutex mutex;
  std::uint64_t key = 0;
  std::optional<BuiltNavMesh> mesh;
};
Remembered& remembered() {
  static Remembered r;
  return r;
}

// Written and read as raw bytes, so any change to its layout needs a new kVersion.
struct Header {
  std::uint32_t magic, version;
  std::uint64_t key;
  dtNavMeshParams params;
  std::uint32_t tiles;
  std::uint64_t checksum;  // of every tile's bytes: Detour trusts what it is given
};

// Eight bytes a step, in four independent lanes so the multiplies overlap.
// Each step is a bijection of its lane, and the lanes are folded by the same
// step, so a change in any one word always changes the result.
std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9e3779b97f4a7c15ull;
  return h ^ (h >> 29);
}

// memcpy because a word in the file data need not be aligned.
std::uint64_t word_at(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// 77 bytes go as two rounds of 32, one word of 8 and a tail of 5. The tail is padded with zeros,
// so the size is mixed in to tell it from data that really ends in zeros.
std::uint64_t checksum_of(const unsigned char* data, std::size_t size, std::uint64_t h) {
  std::uint64_t lane[4] = {h, h + 1, h + 2, h + 3};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = mix(lane[k], word_at(data + i + 8 * k));
  for (; i + 8 <= size; i += 8) lane[0] = mix(lane[0], word_at(data + i));
  std::uint64_t tail = 0;
  std::memcpy(&tail, data + i, size - i);
  h = mix(h, size);
  for (std::uint64_t l : lane) h = mix(h, l);
  return mix(h, tail);
}

std::uint64_t checksum_of(const BuiltNavMesh& m) {
  std::uint64_t h = 1469598103934665603ull;
  // Each tile's sum seeds the next, so swapped tiles are noticed.
  for (auto& t : m.tiles) h = checksum_of(t.data, std::size_t(t.size), h);
  return h;
}

}  // namespace

std::filesystem::path nav_cache_file(const std::filesystem::path& folder, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

std::optional<BuiltNavMesh> load_nav_cache(const std::filesystem::path& file, std::uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
  // The key is compared again here, as a file's name alone does not prove what it holds.
  if (h.magic != kMagic || h.version != kVersion || h.key != key || h.tiles > kMaxTiles)
    return std::nullopt;
  BuiltNavMesh m;
  m.params = h.params;
  for (std::uint32_t i = 0; i < h.tiles; ++i) {
    std::int32_t size = 0;
    if (!in.read(reinterpret_cast<char*>(&size), sizeof size)) return std::nullopt;
    if (size <= int(sizeof(dtMeshHeader)) || size > kMaxTileBytes) return std::nullopt;
    TileData t(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)), size);
    if (!t.data || !in.read(reinterpret_cast<char*>(t.data), size)) return std::nullopt;
    auto* th = reinterpret_cast<const dtMeshHeader*>(t.data);
    if (th->magic != DT_NAVMESH_MAGIC || th->version != DT_NAVMESH_VERSION) return std::nullopt;
    m.tiles.push_back(std::move(t));
  }
  if (checksum_of(m) != h.checksum) return std::nullopt;
  return m;
}

bool save_nav_cache(const std::filesystem::path& file, std::uint64_t key, const BuiltNavMesh& m) {
  std::error_code ec;
  // An error here is not checked: without the folder, opening the file below fails.
  std::filesystem::create_directories(file.parent_path(), ec);
  // One temporary name per process: two games writing at once do not mix their bytes.
  const auto temp = std::filesystem::path(file).concat(".tmp" + std::to_string(::getpid()));
  {
    // The block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Header h{kMagic, kVersion, key, m.params, std::uint32_t(m.tiles.size()), checksum_of(m)};
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (auto& t : m.tiles) {
      const std::int32_t size = t.size;
      out.write(reinterpret_cast<const char*>(&size), sizeof size);
      out.write(reinterpret_cast<const char*>(t.data), size);
    }
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

void remember_nav_mesh(std::uint64_t key, const BuiltNavMesh& m) {
  // Copied before locking, so other threads do not wait for it.
  BuiltNavMesh copy = copy_of(m);
  Remembered& r = remembered();
  std::lock_guard lock(r.mutex);
  r.key = key;
  r.mesh = std::move(copy);
}

std::optional<BuiltNavMesh> recall_nav_mesh(std::uint64_t key) {
  Remembered& r = remembered();
  std::lock_guard lock(r.mutex);
  if (!r.mesh || r.key != key) return std::nullopt;
  return copy_of(*r.mesh);
}

}  // namespace engine
