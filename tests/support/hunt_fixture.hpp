#pragma once
// A small hunting scene built from JSON: the manager, the menu root with its
// twelve panels, one spawn point, the pools asked for, the player rig and the
// menu camera. Steps simulated time only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/sniper_manager.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

namespace game::testing {

inline constexpr double kFrame = 1.0 / 60;

inline engine::Json pool(const std::string& name, int size) {
  return {{"name", name}, {"template", name}, {"size", size}};
}

struct Hunt : ::testing::Test {
  engine::Engine e;
  SniperManager* manager = nullptr;

  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::Log::instance().clear();
    engine::Random::instance().seed(7);
    SniperManager::_GameStarted = false;
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }

  static void add_animal_templates(std::initializer_list<const char*> names) {
    for (const char* n : names)
      engine::Templates::instance().add(n, {{"name", n}, {"tag", "Enemy"}});
  }

  // Loads the scene and runs the first frame, in which the manager starts.
  void load(const std::vector<engine::Json>& pools) {
    engine::Json panels = engine::Json::array();
    // As in the main scene: only the main menu is on at first.
    for (int i = 0; i < 12; ++i)
      panels.push_back({{"name", "Panel_" + std::to_string(i)}, {"active", i == 0}});
    engine::Json objects = {
        {{"name", "Manager"},
         {"tag", "Manager"},
         {"components",
          {{{"type", "SniperManager"},
            {"player", "/Player"},
            {"menuCamera", "/MenuCamera"},
            {"spawnPoints", {"/Spawn"}},
            {"playerSniper",
             {{"fpsPlayer", "/Player/FPS"},
              {"tpsPlayer", "/Player/TPS"},
              {"fpsPlayerObjects", {"/Player/FPS"}},
              {"tpsPlayerObjects", {"/Player/TPS"}}}}}}}},
        {{"name", "GameController"}, {"tag", "GameController"}, {"children", panels}},
        {{"name", "Spawn"}, {"position", {10, 0, 20}}},
        {{"name", "Pools"}, {"components", {{{"type", "ObjectPooler"}, {"pools", pools}}}}},
        {{"name", "Player"}, {"children", {{{"name", "FPS"}}, {{"name", "TPS"}}}}},
        {{"name", "MenuCamera"}}};
    engine::load_scene_json(e.scene(), {{"objects", objects}}, "hunt");
    start();
  }
  void load_file(const std::string& file) {
    engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    engine::load_scene_file(e.scene(), file);
    start();
  }
  void start() {
    manager = SniperManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    e.step(kFrame);
  }

  // Steps frames for the given simulated time, calling each after every frame.
  void run(double seconds, const std::function<void()>& each = {}) {
    const long frames = static_cast<long>(seconds / kFrame + 0.5);
    for (long i = 0; i < frames; ++i) {
      e.step(kFrame);
      if (each) each();
    }
  }
  // Steps until cond holds (true) or the time runs out (false).
  bool run_until(const std::function<bool()>& cond, double max_seconds = 60) {
    for (double t = 0; t < max_seconds; t += kFrame) {
      e.step(kFrame);
      if (cond()) return true;
    }
    return false;
  }

  std::size_t live() { return e.scene().count_with_tag("Enemy"); }
  int budget() { return manager->currentLevelEnemyDesired; }
  void kill_all() {
    for (engine::SceneObject* a : e.scene().find_all_with_tag("Enemy")) a->set_tag("Untagged");
  }
};

}  // namespace game::testing
