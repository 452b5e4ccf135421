#pragma once
// Small steps the spawners share.
#include <string_view>
#include <vector>

#include "platform/core/scene.hpp"

namespace game {

// The live objects carrying the tag (a killed animal loses it).
std::vector<engine::ObjectRef> tagged_objects(engine::Scene& scene, std::string_view tag);
// A uniformly chosen spawn point that still exists, or null when there is none.
engine::SceneObject* random_spawn_point(const std::vector<engine::ObjectRef>& points);
// The point plus a random offset within `radius`.
engine::Vec3 spread(const engine::Vec3& point, float radius);

}  // namespace game
