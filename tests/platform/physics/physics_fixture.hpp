#pragma once
// Small scenes for physics tests: an engine, a world and helpers to place shapes.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"

namespace physics_test {

constexpr double kFrame = 1.0 / 50;  // one physics step per frame

struct PhysicsScene : ::testing::Test {
  engine::Engine e;
  engine::Scene& s = e.scene();
  engine::PhysicsWorld& world = s.service<engine::PhysicsWorld>();

  engine::SceneObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size = {1, 1, 1},
                           int layer = 0) {
    auto& o = s.create_object(name);
    o.set_layer(layer);
    o.transform().set_position(at);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
  }
  engine::SceneObject& ground(float y = 0) {
    return box("Ground", {0, y - 0.5f, 0}, {200, 1, 200});
  }
  void run(double seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) e.step(kFrame);
  }
};

}  // namespace physics_test
