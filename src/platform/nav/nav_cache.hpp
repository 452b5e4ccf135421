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

}  // namespace engine
