#include "platform/core/class_info.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace engine
