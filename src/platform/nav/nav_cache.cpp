#include "platform/nav/nav_cache.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace engine {

using namespace nav_detail;

namespace {

constexpr std::uint32_t kMagic = 0x564e4853;  // "SHNV"
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxTiles = 1u << 14;
constexpr std::int32_t kMaxTileBytes = 64 << 20;

struct Header {
  std::uint32_t magic, version;
  std::uint64_t key;
  dtNavMeshParams params;
  std::uint32_t tiles;
};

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
  return m;
}

bool save_nav_cache(const std::filesystem::path& file, std::uint64_t key, const BuiltNavMesh& m) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto temp = std::filesystem::path(file).concat(".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Header h{kMagic, kVersion, key, m.params, std::uint32_t(m.tiles.size())};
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

}  // namespace engine
