/*
 * Gathers tagged scene objects as references, picks one of them at random, and scatters a position
 * around a point.
 */
#include "levels/pools/spawn_support.hpp"

#include "platform/core/random.hpp"

namespace game {

std::vector<engine::ObjectRef> tagged_objects(engine::Scene& scene, std::string_view tag) {
  std::vector<engine::ObjectRef> out;
  for (engine::SceneObject* o : scene.find_all_with_tag(tag)) out.emplace_back(o);
  return out;
}

engine::SceneObject* random_spawn_point(const std::vector<engine::ObjectRef>& points) {
  if (points.empty()) return nullptr;
  // Indexing needs range to leave out its upper bound: with three points, i must be 0, 1 or 2.
  const int i = engine::Random::instance().range(0, static_cast<int>(points.size()));
  return points[static_cast<std::size_t>(i)].get();
}

engine::Vec3 spread(const engine::Vec3& point, float radius) {
  return point + engine::Random::instance().inside_unit_sphere() * radius;
}

}  // namespace game
