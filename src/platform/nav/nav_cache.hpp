#pragma once
// The built navigation mesh on disk, keyed by what it was built from. A file
// that does not match or does not parse is ignored and the mesh is rebuilt.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/nav/nav_build.hpp"

namespace engine {

std::filesystem::path nav_cache_file(const std::filesystem::path& folder, std::uint64_t key);
std::optional<BuiltNavMesh> load_nav_cache(const std::filesystem::path& file, std::uint64_t key);
// Written beside and renamed, so a reader never sees half a file.
bool save_nav_cache(const std::filesystem::path& file, std::uint64_t key, const BuiltNavMesh& m);

// The last mesh built in this process, for runs that keep nothing on disk:
// a reload or the next test with the same ground need not build it again.
void remember_nav_mesh(std::uint64_t key, const BuiltNavMesh& m);
std::optional<BuiltNavMesh> recall_nav_mesh(std::uint64_t key);

}  // namespace engine
