#pragma once
// Which collision objects a query sees: by layer, trigger flag and whether
// the object is about to be removed (removed objects vanish from queries at once).
#include "platform/core/layers.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/binding.hpp"

namespace engine::physics_detail {

struct QueryFilter {
  LayerMask mask = Layers::kDefaultRaycastLayers;
  bool triggers = true;
  const btCollisionObject* ignore = nullptr;

  bool accepts(const btCollisionObject* co) const {
    if (co == ignore) return false;
    auto* b = binding_of(co);
    if (!b) return false;
    if (!(Layers::bit(co->getUserIndex()) & mask)) return false;
    if (!triggers && co->getUserIndex2()) return false;
    return !b->object->marked_for_removal();
  }
  bool accepts(const btBroadphaseProxy* proxy) const {
    return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

}  // namespace engine::physics_detail
