#pragma once
// An animal's behaviour: it wanders at walking speed to random points of the
// navigation mesh, runs at the player within the chase distance, stops within
// the attack distance to strike at a fixed interval, and stands still while
// the game is over. Its strikes come from its attack clip's events.
#include "animals/enemy_state.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace game {

class EnemyAnimator;
class EnemyAudio;
class SniperManager;

class EnemyController : public engine::Component {
  ENGINE_COMPONENT(EnemyController)
 public:
  static constexpr double kWakeDelay = 0.3;

  EnemyState enemy_State = EnemyState::IDLE;
  float walk_Speed = 0.5f;
  float run_Speed = 4;
  float chase_Distance = 7;
  float attack_Distance = 1.8f;
  float chase_After_Attack_Distance = 2;
  float patrol_Radius_Min = 20;
  float patrol_Radius_Max = 60;
  float patrol_For_This_Time = 15;
  float patrol_Timer = 0;
  float wait_Before_Attack = 2;
  float attack_Timer = 0;
  engine::ObjectRef attack_Point;

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_update() override;

  // One chase step; also taken when a hit does not kill the animal.
  void Chase();
  // Entry points of the attack clip's events.
  void Damage(float damage);
  void Turn_On_AttackPoint();
  void Turn_Off_AttackPoint();

  engine::SceneObject* target() const { return target_.get(); }

 private:
  engine::Routine Wake();
  void Patrol();
  void Attack();
  void SetNewRandomDestination();
  float distance_to_target() const;
  bool moving() const;

  engine::Ref<EnemyAnimator> enemy_Anim;
  engine::Ref<engine::NavMeshAgent> navAgent;
  engine::ObjectRef target_;
  engine::Ref<EnemyAudio> enemy_Audio;
  engine::Ref<SniperManager> sniperManager;
};

}  // namespace game
