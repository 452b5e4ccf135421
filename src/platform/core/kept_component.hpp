#pragma once
#include <cstdint>

#include "platform/core/scene_object.hpp"

namespace engine {

// One object's component of a type (SceneObject::get_component), looked up
// again only when that object's make-up changed: every coming or going of its
// components takes it a new restructure number.
template <class T>
class KeptComponent {
 public:
  T* get(const SceneObject& object) {
    if (object_ != &object || at_ != object.restructured_at()) {
      found_ = object.get_component<T>();
      object_ = &object;
      at_ = object.restructured_at();
    }
    return found_;
  }

 private:
  const SceneObject* object_ = nullptr;
  std::uint64_t at_ = 0;
  T* found_ = nullptr;
};

}  // namespace engine
