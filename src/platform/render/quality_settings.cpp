/*
 * Holds the fixed table of quality levels and switches between them by index; readers fetch the
 * level in force through current_quality.
 */
#include "platform/render/quality_settings.hpp"

#include "platform/core/engine.hpp"

namespace engine {

const std::vector<QualityLevel>& QualitySettings::levels() {
  // Order matters: set_level and kDefaultLevel are positions in this list, so index 2 must remain
  // High.
  static const std::vector<QualityLevel> all{
      {"Low", 250, 0, 0, 0.5f},
      {"Medium", 450, 0.5f, 0.75f, 0.75f},
      {"High", 0, 1, 1, 1},
      {"Ultra", 0, 1, 1.5f, 2},
  };
  return all;
}

bool QualitySettings::set_level(int index) {
  if (index < 0 || index >= static_cast<int>(levels().size())) return false;
  level_ = index;
  return true;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const QualityLevel& l : levels()) out.push_back(l.name);
  return out;
}

QualitySettings& quality() { return Engine::current().service<QualitySettings>(); }

const QualityLevel& current_quality() {
  // Lets code that runs without an engine still read a level.
  if (!Engine::exists()) return QualitySettings::levels()[QualitySettings::kDefaultLevel];
  return quality().current();
}

}  // namespace engine
