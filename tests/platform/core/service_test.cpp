#include "platform/core/service.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

struct Late : Service {
  int inputs = 0;
  void on_input() override { ++inputs; }
};

// Reaches for another service in its own hook, the way a sound played from an
// animation event creates the sound player on first use.
struct Eager : Service {
  void on_input() override {
    for (int i = 0; i < 3; ++i) Engine::current().service<Late>();
  }
};

TEST(ServiceSet, AServiceCreatedDuringAStageJoinsFromTheNextStage) {
  Engine e;
  e.service<Eager>();
  e.step(1.0 / 60);
  EXPECT_EQ(e.service<Late>().inputs, 0);
  e.step(1.0 / 60);
  EXPECT_EQ(e.service<Late>().inputs, 1);
}

}  // namespace
