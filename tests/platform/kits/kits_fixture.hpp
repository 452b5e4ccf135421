/*
 * Gives each test its own engine, scene and physics world, along with helpers to place boxes and
 * advance time in fixed frames.
 */
#pragma once
// A small range for the weapon kits: an engine, a physics world, boxes to shoot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"

namespace kits_test {

inline constexpr double kFrame = 1.0 / 50;  // one physics step a frame

struct Range : ::testing::Test {
  // Must stay first: s and world are references obtained from it, and members are initialised in
  // the order of declaration.
  engine::Engine e;
  engine::Scene& s = e.scene();
  engine::PhysicsWorld& world = s.service<engine::PhysicsWorld>();

  // The log is shared between tests; emptying it lets a test count its own lines.
  Range() { engine::Log::instance().clear(); }

  // The size is the full edge length, so a 1 m box at z = 10 has its near face at 9.5.
  engine::SceneObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size = {1, 1, 1},
                           engine::SceneObject* parent = nullptr) {
    auto& o = s.create_object(name, parent);
    o.transform().set_position(at);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.06 s gives 3 frames even if the division lands
    // just below 3.
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) e.step(kFrame);
  }
};

// Records the named messages that reach its object.
struct Listener : engine::Component {
  ENGINE_COMPONENT(Listener)
 public:
  std::vector<std::string> heard;
  float damage = 0;
  static void describe(engine::ClassBuilder& b) {
    b.on("Damage", [](engine::Component& c, const engine::Arg& a) {
      auto& l = static_cast<Listener&>(c);
      l.heard.push_back("Damage");
      // Keeps the value of the latest message only, while heard grows with each one.
      l.damage = engine::arg_as<float>(a);
    });
    b.on("KillBird", [](engine::Component& c, const engine::Arg&) {
      static_cast<Listener&>(c).heard.push_back("KillBird");
    });
  }
};

}  // namespace kits_test
