/*
 * Builds a rifle scene as JSON, loads it, and gives tests short calls to step time, press buttons
 * and count objects. rifle_object completes the rifle fields a test hands over, rig_scene hangs
 * the result below the view, and Rig::load passes the scene to the loader and fetches the
 * pointers. Until load has run, rifle, shop and manager are null, so it comes before whatever uses
 * them. The log, random generator, settings, templates and GameEnd are shared by the whole
 * process, so the constructor sets them up for each test.
 */
#pragma once
// A rifle in a small rig: the managers, a view camera with its look
// controller, the rifle's camera, and the rifle with its clips (bolt and
// reload one second each), muzzle, smoke, case point and ray-cast firer. The
// settings live in memory; time is stepped frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "economy/sniper_shop_manager.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "rifles/sniper_main.hpp"

namespace rifles_test {

inline constexpr double kFrame = 1.0 / 60;

// The caller's fields win: defaults fill only the keys that main lacks. A key given as null or as
// an empty list counts as present, so a test can take a default away as well as change it.
inline engine::Json rifle_object(engine::Json main) {
  using engine::Json;
  // Bolt and Reload last exactly one second, so their normalized time reads as seconds; the cycle
  // tests compare it with 0.35 and 0.9 on that footing.
  Json clips = Json::array();
  for (auto [name, length] : {std::pair{"Idle", 1.0},
                              {"Shoot", 0.3},
                              {"Bolt", 1.0},
                              {"Reload", 1.0},
                              {"ready", 1.0},
                              {"hide", 0.5},
                              {"jump", 0.5}})
    clips.push_back({{"name", name}, {"length", length}});
  main["type"] = "Sniper_Main";
  Json defaults = {{"NormalCamera", "/Player/View"},
                   {"GunView", "/Player/View/GunCam"},
                   {"muzzle", "/Player/View/Rifle/Muzzle"},
                   {"muzzlesmoke", "/Player/View/Rifle/Smoke"},
                   {"rayfirer", "/Player/View/Rifle/RayFirer"},
                   {"ShellSpawn", "/Player/View/Rifle/ShellSpawn"},
                   {"Bullets", "TestBullet"},
                   {"Shell", "TestShell"},
                   {"ZoomFOVLists", {20, 10, 5}}};
  for (auto& [k, v] : defaults.items())
    if (!main.contains(k)) main[k] = v;
  // The class flag is added only when neither flag is named. A test that gives both, or one set to
  // false, thus reaches the loader with exactly that combination.
  if (!main.contains("sniperAuto") && !main.contains("sniperSemi")) main["sniperAuto"] = true;
  return {{"name", "Rifle"},
          {"components",
           {main,
            {{"type", "Animation"}, {"clips", clips}, {"clip", "Idle"}},
            {{"type", "AudioSource"}, {"playOnAwake", false}}}},
          {"children",
           {{{"name", "Muzzle"}, {"active", false}},
            {{"name", "Smoke"}, {"components", {{{"type", "ParticleSystem"}}}}},
            {{"name", "ShellSpawn"}, {"position", {0.04, 0.04, 0.05}}},
            {{"name", "RayFirer"},
             {"components", {{{"type", "RayCastFirer"}, {"layerMask", 2048}}}}}}}};
}

// The absolute paths in rifle_object's defaults spell out the names used here, so renaming Player,
// View or GunCam means changing both functions.
inline engine::Json rig_scene(const engine::Json& rifle_fields, bool look_controller = true) {
  using engine::Json;
  Json camera = {{{"type", "Camera"}, {"fieldOfView", 60}}};
  if (look_controller) camera.push_back({{"type", "LookController"}});
  Json view = {{"name", "View"},
               {"tag", "MainCamera"},
               {"position", {0, 1.6, 0}},
               {"components", camera},
               {"children",
                {{{"name", "GunCam"}, {"components", {{{"type", "Camera"}, {"depth", 1}}}}},
                 rifle_object(rifle_fields)}}};
  return {{"objects",
           {{{"name", "Manager"},
             {"tag", "Manager"},
             {"components", {{{"type", "SniperManager"}}, {{"type", "SniperShopManager"}}}}},
            {{"name", "Player"}, {"tag", "Player"}, {"layer", 10}, {"children", {view}}}}}};
}

struct Rig : ::testing::Test {
  engine::Engine e;
  game::Sniper_Main* rifle = nullptr;
  game::SniperShopManager* shop = nullptr;
  game::SniperManager* manager = nullptr;

  Rig() {
    engine::Log::instance().set_echo(false);
    engine::Log::instance().clear();
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::instance().seed(3);
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    // GameEnd is static and outlives the scene; without this, a test that set it would end the
    // hunt for the next one.
    game::SniperManager::GameEnd = false;
    engine::Templates::instance().add(
        "TestBullet", {{"name", "TestBullet"}, {"components", {{{"type", "Bullet"}}}}});
    // The case needs a body as well as a collider, since a cycle test measures how far it has
    // flown from its spawn point.
    engine::Templates::instance().add("TestShell",
                                      {{"name", "TestShell"},
                                       {"components",
                                        {{{"type", "BoxCollider"}, {"size", {0.01, 0.01, 0.05}}},
                                         {{"type", "Rigidbody"}, {"mass", 0.05}}}}});
  }
  ~Rig() override {
    engine::install_settings(nullptr);
    engine::Log::instance().set_echo(true);
  }

  // Loads the rig and runs until the game's clock is past the first fire-rate wait.
  void load(const engine::Json& rifle_fields = engine::Json::object(),
            bool look_controller = true) {
    e.scene().service<engine::PhysicsWorld>();  // for the targets that tests add
    engine::load_scene_json(e.scene(), rig_scene(rifle_fields, look_controller), "rig");
    // These pointers belong to the scene just loaded. Tests that load in a loop call reset_scene
    // after each round, and the next load fetches them afresh.
    rifle = e.scene().find("Player/View/Rifle")->get_component<game::Sniper_Main>();
    shop = game::SniperShopManager::Instance.get();
    manager = game::SniperManager::Instance.get();
    ASSERT_TRUE(rifle && shop && manager);
    run(0.5);
  }

  void step() { e.step(kFrame); }
  void run(double seconds, const std::function<void()>& each = {}) {
    // Adding 0.5 before the cast rounds to the nearest whole frame, so 0.2 s gives 12 steps even
    // if the division lands a hair below 12.
    for (long i = 0, n = static_cast<long>(seconds / kFrame + 0.5); i < n; ++i) {
      step();
      if (each) each();
    }
  }
  // Steps before it tests, so a condition that already holds still costs one frame.
  bool run_until(const std::function<bool()>& cond, double max_seconds = 10) {
    for (double t = 0; t < max_seconds; t += kFrame) {
      step();
      if (cond()) return true;
    }
    return false;
  }
  // A press of a virtual button for one frame.
  void press(const std::string& button) {
    engine::input().set_virtual_button(button, true);
    step();
    engine::input().set_virtual_button(button, false);
    // The second frame passes with the button up, so a following press is again a change from up
    // to down.
    step();
  }
  double now() const { return engine::time().time; }
  int& magazine() { return shop->Sniper_AutoBullet; }
  game::StoredCounter& reserve() { return shop->SBullet_1; }
  std::size_t count_named(const std::string& name) {
    std::size_t n = 0;
    // An object marked for removal can still be in the list, so it is left out of the count.
    for (auto& o : e.scene().objects())
      if (o->name() == name && !o->marked_for_removal()) ++n;
    return n;
  }
  const engine::Camera& view() {
    return *e.scene().find("Player/View")->get_component<engine::Camera>();
  }
  // Compares the whole line: "Target found" does not count a line reading "Target foundDeer".
  int log_count(const std::string& text) const {
    int n = 0;
    for (const auto& line : engine::Log::instance().lines()) n += line.text == text;
    return n;
  }
};

}  // namespace rifles_test
