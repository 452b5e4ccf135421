/*
 * Records an agent's commands as state on the agent and answers how far it still has to go. A
 * destination is only stored here; set_velocity is the one command that writes straight into the
 * crowd's agent. Enabling and disabling join and leave the crowd through the scene's NavMesh, and
 * crowd_index with target_sent_ decides whether the crowd's corners can be used.
 */
#include "platform/nav/nav_mesh_agent.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <limits>

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

void NavMeshAgent::fields(Fields& f) {
  f("speed", speed)("angularSpeed", angular_speed)("acceleration", acceleration);
  f("stoppingDistance", stopping_distance)("radius", radius)("height", height);
}

void NavMeshAgent::on_enable() { scene().service<NavMesh>().add_agent(*this); }

void NavMeshAgent::on_disable() {
  if (auto* nav = scene().services().find<NavMesh>()) nav->remove_agent(*this);
}

bool NavMeshAgent::set_destination(const Vec3& target) {
  if (!is_active_and_enabled()) return false;
  auto* nav = scene().services().find<NavMesh>();
  if (!nav || !nav->ready() || !nav->sample_position(target, 2.0f)) return false;
  // Asking again for the same point keeps arrived_, so a target repeated every frame does not
  // restart a finished trip.
  if (!has_destination_ || glm::distance(target, destination_) > 1e-4f) arrived_ = false;
  destination_ = target;
  has_destination_ = true;
  return true;
}

void NavMeshAgent::reset_path() {
  has_destination_ = false;
  arrived_ = false;
}

float NavMeshAgent::remaining_distance() const {
  if (!has_destination_) return 0;
  auto* nav = scene().services().find<NavMesh>();
  return remaining_distance(nav ? nav->crowd() : nullptr);
}

float NavMeshAgent::remaining_distance(dtCrowd* crowd) const {
  if (!has_destination_) return 0;
  if (!crowd || crowd_index < 0 || !target_sent_)
    return glm::distance(transform().position(), destination_);
  const dtCrowdAgent* ag = crowd->getAgent(crowd_index);
  if (ag->ncorners == 0) return glm::distance(transform().position(), destination_);
  // Along the corridor's visible corners, then straight on to the target.
  float sum = 0;
  Vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    // Legs are measured flat: from (0, 0, 0) to a corner at (3, 5, 4) counts 5, whatever the
    // climb.
    sum += glm::distance(Vec3(from.x, 0, from.z), Vec3(c.x, 0, c.z));
    from = c;
  }
  // Without the end flag the last corner is only a bend on the way, so the rest is estimated as a
  // straight line.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    sum += glm::distance(Vec3(from.x, 0, from.z), Vec3(destination_.x, 0, destination_.z));
  return sum;
}

void NavMeshAgent::set_stopped(bool stopped) {
  if (is_active_and_enabled()) stopped_ = stopped;
}

void NavMeshAgent::set_speed(float metres_per_second) {
  if (is_active_and_enabled()) speed = metres_per_second;
}

void NavMeshAgent::set_velocity(const Vec3& v) {
  if (!is_active_and_enabled()) return;
  velocity_ = v;
  auto* nav = scene().services().find<NavMesh>();
  dtCrowd* crowd = nav ? nav->crowd() : nullptr;
  if (!crowd || crowd_index < 0) return;
  dtCrowdAgent* ag = crowd->getEditableAgent(crowd_index);
  // All three velocities are set, so no old one pulls the agent back. dtVcopy reads three floats
  // from &v.x, which needs Vec3 to be packed.
  for (float* w : {ag->vel, ag->nvel, ag->dvel}) dtVcopy(w, &v.x);
}

bool NavMeshAgent::warp(const Vec3& position) {
  auto* nav = scene().services().find<NavMesh>();
  if (!nav) return false;
  auto on_mesh = nav->sample_position(position, 2.0f);
  if (!on_mesh) return false;
  transform().set_position(*on_mesh);
  // Leaving and joining again drops the old crowd place; the object must already stand at the new
  // point.
  nav->remove_agent(*this);
  if (is_active_and_enabled()) nav->add_agent(*this);
  return true;
}

}  // namespace engine
