/*
 * Takes over a finished shot's record and raises the count readers compare.
 */
#include "platform/kits/shot_log.hpp"

#include "platform/core/scene.hpp"

namespace engine {

ShotLog& ShotLog::of(Scene& scene) { return scene.service<ShotLog>(); }

void ShotLog::keep(ShotRecord record) {
  last_ = std::move(record);
  ++count_;
}

}  // namespace engine
