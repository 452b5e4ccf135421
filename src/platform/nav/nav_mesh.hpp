#pragma once
// The navigation mesh of one scene, its path queries and the crowd that
// moves its agents. Built from the scene's walkable geometry when the scene
// loads (or on demand), and cached on disk.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/service.hpp"
#include "platform/nav/nav_build.hpp"

class dtCrowd;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class Scene;

class NavMesh : public Service {
 public:
  NavMesh();
  ~NavMesh() override;

  NavBuildSettings settings;
  int max_agents = 256;

  // Where built meshes are kept on disk. Empty (the default, so that tests
  // write nothing) keeps only the last one, in memory.
  // Read-only: meshes are read from the folder, and what is built is kept in memory.
  static void set_cache_folder(std::filesystem::path folder, bool read_only = false);
  static const std::filesystem::path& cache_folder();
  // $XDG_CACHE_HOME/<app_folder>/navmesh, or ~/.cache/...: the game's choice.
  static std::filesystem::path user_cache_folder(std::string_view app_folder);

  void on_scene_loaded(Scene& scene) override;
  void on_advance(double dt) override;

  // Builds (or loads) the mesh from the scene's colliders marked navStatic,
  // terrains too. False when there is nothing walkable.
  bool build(Scene& scene);
  bool build(const NavInput& input);
  bool ready() const;
  bool loaded_from_cache() const { return from_cache_; }

  // The nearest point of the mesh within max_distance, on the ground surface.
  std::optional<Vec3> sample_position(const Vec3& point, float max_distance) const;

  // Agents join when enabled and leave when disabled.
  void add_agent(NavMeshAgent& agent);
  void remove_agent(NavMeshAgent& agent);

  dtCrowd* crowd();
  const dtNavMeshQuery* query() const;
  // Height of the ground under (x, z) near y: a terrain surface, else y itself.
  float ground_height(const Vec3& p) const;

  static NavMesh& current();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool from_cache_ = false;
};

namespace nav {
// On the current scene's mesh; "not found" when no mesh point lies that near.
std::optional<Vec3> sample_position(const Vec3& point, float max_distance);
}  // namespace nav

}  // namespace engine
