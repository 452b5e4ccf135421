#pragma once
// An animal's hit points. Bullet hits arrive with their damage worked out; the
// killing hit plays the death (the death animation, or a swap to a posed dead
// body), pays the animal's credits, shows them, counts the kill and untags the
// animal. A survivor is sent after the player.
#include <cstdint>
#include <vector>

#include "levels/pools/pool_object.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

class EnemyController;
class SniperManager;

class DamageManager : public engine::Component, public IPoolSpent {
  ENGINE_COMPONENT(DamageManager)
 public:
  static constexpr double kAnimalGoesAfter = 1;
  static constexpr double kBodyLasts = 10;
  static constexpr double kDeathAnimationLasts = 10;
  static constexpr int kHeadZone = 2;

  std::vector<engine::TemplateRef> deadbody;
  std::vector<engine::AudioClipRef> hitsound;
  std::int32_t hp = 100;
  std::int32_t Credits = 10;
  float distancedamage = 0;
  bool withDeadAnimation = false;
  engine::Ref<EnemyController> enemyController;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_update() override;

  // A hit on a zone: the only form that rewards the kill.
  void ApplyDamage(std::int32_t damage, const engine::Vec3& velosity, float distance,
                   std::int32_t suffix);
  // A hit with no zone: hit points only.
  void ApplyDamage(std::int32_t damage, const engine::Vec3& velosity, float distance);
  // Swaps the animal for dead body number suffix.
  void Dead(std::int32_t suffix);
  static void CopyTransformsRecurse(const engine::SceneObject& src, engine::SceneObject& dst);
  // The platform has no score keeper, so the report goes nowhere.
  void AfterDead(std::int32_t suffix);

  bool IsSpent() const override { return hp <= 0; }

 private:
  void Die(std::int32_t suffix);
  void Reward();
  void DeathAnimation();
  void Halt();
  std::vector<std::size_t> usable_bodies() const;

  engine::Ref<SniperManager> sniperManager;
};

}  // namespace game
