#pragma once
// A fixed emitter of pooled objects (bullets from a set point): copies made
// switched off at start, and every 0.05 s the first one still off is sent out
// from here. A copy, once out, is never taken back.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

class Bullet_Pooler : public engine::Component {
  ENGINE_COMPONENT(Bullet_Pooler)
 public:
  static constexpr double kInterval = 0.05;

  engine::TemplateRef bullet;
  std::int32_t PooledAmmount = 20;

  void Fire();
  const std::vector<engine::ObjectRef>& pooled() const { return bullets; }

  static void describe(engine::ClassBuilder& b) { b.on("Fire", &Bullet_Pooler::Fire); }
  void fields(engine::Fields& f) override;
  void on_start() override;

 private:
  std::vector<engine::ObjectRef> bullets;
};

}  // namespace game
