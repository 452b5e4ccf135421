/*
 * Moves an animal between wandering, running at the player's rig and striking. on_update refreshes
 * the target and then runs the step of the current state; the steps write enemy_State themselves
 * to hand over to one another. The navigation agent does the walking, and the two timers pace new
 * destinations and strikes. Attack only starts the animation and sound: the hurt comes later, when
 * the clip's event calls Damage, which passes it to the manager.
 */
#include "animals/enemy_controller.hpp"

#include "animals/enemy_animator.hpp"
#include "animals/enemy_audio.hpp"
#include "animals/manager_link.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/fields.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace game {

void EnemyController::describe(engine::ClassBuilder& b) {
  // The strings are the names that clip events call, so they must stay as they are even if a
  // method is renamed.
  b.on_clip_event("Damage", &EnemyController::Damage)
      .on_clip_event("Turn_On_AttackPoint", &EnemyController::Turn_On_AttackPoint)
      .on_clip_event("Turn_Off_AttackPoint", &EnemyController::Turn_Off_AttackPoint);
}

void EnemyController::fields(engine::Fields& f) {
  f("enemy_State", enemy_State)("walk_Speed", walk_Speed)("run_Speed", run_Speed);
  f("chase_Distance", chase_Distance)("attack_Distance", attack_Distance);
  f("chase_After_Attack_Distance", chase_After_Attack_Distance);
  f("patrol_Radius_Min", patrol_Radius_Min)("patrol_Radius_Max", patrol_Radius_Max);
  f("patrol_For_This_Time", patrol_For_This_Time)("patrol_Timer", patrol_Timer);
  // Wake overwrites enemy_State and both timers, so values given for them here last only until the
  // wake delay ends.
  f("wait_Before_Attack", wait_Before_Attack)("attack_Timer", attack_Timer);
  f("attack_Point", attack_Point);
}

void EnemyController::on_created() {
  enemy_Anim = object().get_component<EnemyAnimator>();
  navAgent = object().get_component<engine::NavMeshAgent>();
  enemy_Audio = object().get_component_in_children<EnemyAudio>(true);
  sniperManager = find_manager(scene());
  // A missing agent is logged but not fatal: Patrol and Chase return at once without one, so the
  // animal stays where it is.
  if (!navAgent) engine::log_error(object().path() + ": EnemyController needs a NavMeshAgent");
}

void EnemyController::on_enable() { start_routine(Wake()); }

engine::Routine EnemyController::Wake() {
  // The agent stays off for the 0.3 seconds of kWakeDelay. An animal still IDLE matches no branch
  // in on_update, so it does nothing meanwhile.
  if (navAgent) navAgent->set_enabled(false);
  co_await engine::wait_seconds(kWakeDelay);
  // Killed meanwhile: the death switched this controller off and stopped the agent.
  if (!enabled()) co_return;
  if (navAgent) navAgent->set_enabled(true);
  enemy_State = EnemyState::PATROL;
  // A full timer makes the first Patrol step pick a destination at once: 15 plus any frame time is
  // already over 15.
  patrol_Timer = patrol_For_This_Time;
  attack_Timer = wait_Before_Attack;
}

void EnemyController::on_update() {
  if (SniperManager::GameEnd) return;
  // Set again only when the rig changed: a handle costs two counted references.
  engine::SceneObject* rig =
      sniperManager ? sniperManager->playerSniper.currentPlayer.get() : nullptr;
  if (target_.get() != rig) target_ = rig;
  // The state tests are separate, not an else chain, so a handover takes effect in the same frame:
  // a Patrol that notices the player is followed directly by Chase.
  if (enemy_State == EnemyState::PATROL) Patrol();
  // Without a player to hunt an animal only wanders.
  if (!target_) return;
  if (enemy_State == EnemyState::CHASE) Chase();
  if (enemy_State == EnemyState::ATTACK) Attack();
}

// Needs a target: callers test target_ first, or run, like Attack, after on_update has done so.
float EnemyController::distance_to_target() const {
  return glm::distance(transform().position(), target_->transform().position());
}

bool EnemyController::moving() const {
  const engine::Vec3 v = navAgent->velocity();
  // The squared length is enough to tell moving from still and saves a square root. Callers have
  // already checked navAgent.
  return glm::dot(v, v) > 0;
}

void EnemyController::Patrol() {
  if (!navAgent) return;
  navAgent->set_stopped(false);
  navAgent->speed = walk_Speed;
  patrol_Timer += static_cast<float>(engine::time().delta_time);
  if (patrol_Timer > patrol_For_This_Time) {
    SetNewRandomDestination();
    patrol_Timer = 0;
  }
  if (enemy_Anim) enemy_Anim->Walk(moving());
  if (target_ && distance_to_target() <= chase_Distance) {
    if (enemy_Anim) enemy_Anim->Walk(false);
    enemy_State = EnemyState::CHASE;
    if (enemy_Audio) enemy_Audio->Play_ScreamSound();
  }
}

void EnemyController::SetNewRandomDestination() {
  engine::Random& r = engine::Random::instance();
  // The radius scales a random point inside a unit sphere, so the point may lie nearer than the
  // radius: a radius of 40 and a point 0.5 from the centre give 20 units.
  const float radius = r.range(patrol_Radius_Min, patrol_Radius_Max);
  const engine::Vec3 point = r.inside_unit_sphere() * radius + transform().position();
  // No mesh near the point: the last destination stands until the next pick.
  if (auto* nav = scene().services().find<engine::NavMesh>())
    if (auto on_mesh = nav->sample_position(point, radius)) navAgent->set_destination(*on_mesh);
}

void EnemyController::Chase() {
  // These checks repeat those of on_update because Chase is public and can be called outside the
  // frame's normal path.
  if (SniperManager::GameEnd || !target_ || !navAgent) return;
  navAgent->set_stopped(false);
  navAgent->speed = run_Speed;
  navAgent->set_destination(target_->transform().position());
  if (enemy_Anim) enemy_Anim->Run(moving());
  const float d = distance_to_target();
  if (d <= attack_Distance) {
    if (enemy_Anim) {
      enemy_Anim->Run(false);
      enemy_Anim->Walk(false);
    }
    enemy_State = EnemyState::ATTACK;
  } else if (d > chase_Distance) {
    if (enemy_Anim) enemy_Anim->Run(false);
    enemy_State = EnemyState::PATROL;
    // The full timer makes the next Patrol step choose a new destination instead of walking on to
    // where the player was last seen.
    patrol_Timer = patrol_For_This_Time;
  }
}

void EnemyController::Attack() {
  if (navAgent) {
    // Clearing the velocity halts the animal at once; the stop then holds until Patrol or Chase
    // lifts it.
    navAgent->set_velocity(engine::Vec3(0));
    navAgent->set_stopped(true);
  }
  attack_Timer += static_cast<float>(engine::time().delta_time);
  // The timer is full after waking, so the first strike comes on arrival and later ones every 2
  // seconds by default. It advances only in this state, so a chase in between keeps the time
  // already waited.
  if (attack_Timer > wait_Before_Attack) {
    if (enemy_Anim) enemy_Anim->Attack();
    attack_Timer = 0;
    if (enemy_Audio) enemy_Audio->Play_AttackSound();
  }
  // The extra margin keeps the animal from flickering between states at the edge: by default it
  // starts striking at 1.8 units and runs again only beyond 1.8 + 2 = 3.8.
  if (distance_to_target() > attack_Distance + chase_After_Attack_Distance)
    enemy_State = EnemyState::CHASE;
}

void EnemyController::Damage(float damage) {
  // A strike lands only from a live animal while the hunt goes on.
  if (SniperManager::GameEnd || !enabled() || !sniperManager) return;
  strike_through_manager(*sniperManager, damage);
}

void EnemyController::Turn_On_AttackPoint() {
  if (attack_Point) attack_Point->set_active(true);
}

void EnemyController::Turn_Off_AttackPoint() {
  if (attack_Point && attack_Point->active_in_hierarchy()) attack_Point->set_active(false);
}

ENGINE_REGISTER_COMPONENT(EnemyController);

}  // namespace game
