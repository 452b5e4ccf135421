#pragma once
// The graphics quality levels, lowest first, and the one in force. Engine-wide:
// a scene reload keeps the level, a new start begins at the default (nothing is
// stored). The renderer draws no shadows, so no level has any to change.
#include <string>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

struct QualityLevel {
  std::string name;
  // Metres (seen at a 60-degree field of view, so a scope sees farther): what lies
  // wholly beyond is not drawn. 0: as far as the camera reaches.
  float drawDistance = 0;
  // Small scattered detail (grass): the share of its placements drawn, and a scale
  // of how far it reaches.
  float detailDensity = 1;
  float detailDistance = 1;
  // How far full-detail copies of meshes and models reach, 1 as authored.
  float modelDetail = 1;
};

class QualitySettings : public Service {
 public:
  static const std::vector<QualityLevel>& levels();
  static constexpr int kDefaultLevel = 2;  // "High": the look the scenes were made at

  int level() const { return level_; }
  const QualityLevel& current() const { return levels()[level_]; }
  // An index outside the levels is ignored (false).
  bool set_level(int index);
  static std::vector<std::string> names();

 private:
  int level_ = kDefaultLevel;
};

// The engine's quality; without an engine, the default level.
QualitySettings& quality();
const QualityLevel& current_quality();

}  // namespace engine
