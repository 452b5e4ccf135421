#pragma once
// One animal in the small hunting scene: agent, animator with an attack clip
// that strikes, controller, adapter, voice, hit points and hub, from a template
// made here. No navigation mesh unless a test builds one, so an animal stands
// where it is put and distances are exact.
#include <string>

#include "animals/damage_manager.hpp"
#include "animals/enemy_controller.hpp"
#include "animals/enemy_master.hpp"
#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "support/hunt_fixture.hpp"

namespace game::testing {

inline engine::Json animal_graph() {
  using engine::Json;
  return {{"parameters",
           {{{"name", "Walk"}, {"type", "bool"}},
            {{"name", "Run"}, {"type", "bool"}},
            {{"name", "Attack"}, {"type", "trigger"}},
            {{"name", "Dead"}, {"type", "trigger"}}}},
          {"states",
           {{{"name", "Idle"}, {"length", 1}, {"loop", true}},
            {{"name", "Attack"},
             {"length", 1},
             {"events", {{{"time", 0.5}, {"message", "Damage"}, {"argument", "25"}}}}},
            {{"name", "Dead"}, {"length", 1.5}}}},
          {"transitions",
           {{{"from", "Any"}, {"to", "Attack"}, {"conditions", {{{"parameter", "Attack"}}}}},
            {{"from", "Any"}, {"to", "Dead"}, {"conditions", {{{"parameter", "Dead"}}}}},
            {{"from", "Attack"}, {"to", "Idle"}, {"hasExitTime", true}}}}};
}

// The hp 100 animal; extra fields go to its DamageManager.
inline engine::Json animal_template(const std::string& name, engine::Json damage = {}) {
  using engine::Json;
  Json dm = {{"type", "DamageManager"}};
  for (auto& [k, v] : damage.items()) dm[k] = v;
  return {{"name", name},
          {"tag", "Enemy"},
          {"components",
           {{{"type", "NavMeshAgent"}},
            {{"type", "Animator"}, {"graph", animal_graph()}},
            {{"type", "EnemyController"}},
            {{"type", "EnemyAnimator"}},
            {{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "EnemyAudio"},
             {"scream_Clip", "animal_scream"},
             {"attack_Clips", {"growl"}},
             {"idleClips", {"grunt"}}},
            dm,
            {{"type", "Enemy_Master"}}}}};
}

struct Animals : Hunt {
  engine::SceneObject* player = nullptr;

  void SetUp() override {
    Hunt::SetUp();
    SniperManager::GameEnd = false;
    SniperManager::TotalCredits = 0;  // a static: a saturating test must not leak INT_MAX
    load({});
    player = e.scene().find("Player/FPS");
    manager->playerSniper.currentPlayer = player;
    player->transform().set_position({0, 0, 0});
  }
  void TearDown() override {
    SniperManager::GameEnd = false;
    Hunt::TearDown();
  }

  // An animal x metres from the player, awake (0.3 s on) unless told otherwise.
  engine::SceneObject& spawn(float x, engine::Json damage = {}, bool wake = true,
                             const std::string& name = "Bear") {
    engine::Templates::instance().add("Test" + name, animal_template(name, std::move(damage)));
    engine::SceneObject& a = engine::instantiate(e.scene(), engine::TemplateRef{"Test" + name},
                                                 {x, 0, 0}, engine::identity_rotation());
    if (wake) run(EnemyController::kWakeDelay + kFrame);
    return a;
  }
  static EnemyController& controller(engine::SceneObject& a) {
    return *a.get_component<EnemyController>();
  }
  static DamageManager& damage(engine::SceneObject& a) { return *a.get_component<DamageManager>(); }
  static engine::Animator& animator(engine::SceneObject& a) {
    return *a.get_component<engine::Animator>();
  }
  static int strikes(engine::SceneObject& a) {
    int n = 0;
    for (const auto& t : animator(a).trigger_log()) n += t.name == "Attack";
    return n;
  }
  static void place(engine::SceneObject& a, float x) { a.transform().set_position({x, 0, 0}); }
  void kill(engine::SceneObject& a, int suffix = 1) {
    damage(a).ApplyDamage(1000, engine::Vec3(0), 20, suffix);
  }
};

}  // namespace game::testing
