/*
 * Keeps component classes by name in one shared registry, where add() notes clashes and check()
 * reports them together.
 */
#include "platform/core/class_info.hpp"

#include <stdexcept>

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  // Built on first use, so registrations during static initialisation find it ready.
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::add(const ClassInfo& info) {
  auto [it, added] = classes_.try_emplace(info.name, &info);
  // Adding the same ClassInfo again returns false but is no clash.
  if (!added && it->second != &info) clashes_.push_back(info.name);
  return added;
}

void ComponentRegistry::check() const {
  if (clashes_.empty()) return;
  std::string names;
  for (const std::string& n : clashes_) names += (names.empty() ? "'" : ", '") + n + "'";
  throw std::logic_error("component classes registered twice under one name: " + names);
}

}  // namespace engine
