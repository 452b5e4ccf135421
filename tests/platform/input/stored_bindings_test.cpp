/*
 * Checks that a player's rebindings survive from one run to the next through a key-value store.
 * Rebinding changes the live map and writes to the store; applying the store to a fresh default
 * map must then rebuild the same map. Entries that cannot be used leave the map as it was.
 */
#include "platform/input/stored_bindings.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"

using namespace engine;

namespace {

struct StoredBindings : ::testing::Test {
  MemoryStore store;
  void SetUp() override {
    Log::instance().set_echo(false);
    Log::instance().clear();
  }
};

TEST_F(StoredBindings, RebindingOutlivesTheRunAndForgettingRestoresTheFile) {
  InputMap played = InputMap::defaults();
  rebind_button_and_store(played, "Jump", 0, ButtonBinding::of_key(KeyCode::J), store);
  AxisBinding arrows;
  arrows.negative = KeyCode::J;
  arrows.positive = KeyCode::L;
  rebind_axis_and_store(played, "Horizontal", 0, arrows, store);

  // A fresh default map over the same store plays the part of the next start of the game.
  InputMap next_run = InputMap::defaults();
  apply_stored_bindings(next_run, store);
  EXPECT_EQ(next_run.to_json(), played.to_json());
  EXPECT_EQ(next_run.button("Jump")->front(), ButtonBinding::of_key(KeyCode::J));
  // Rebinding an axis replaces its keys but must leave its tuning alone.
  EXPECT_EQ(next_run.axis("Horizontal")->sensitivity,
            InputMap::defaults().axis("Horizontal")->sensitivity);

  forget_stored_bindings(next_run, store);
  InputMap after_reset = InputMap::defaults();
  apply_stored_bindings(after_reset, store);
  EXPECT_EQ(after_reset.to_json(), InputMap::defaults().to_json());
}

TEST_F(StoredBindings, UnreadableStoredBindingsKeepTheMapsOwnAndWarn) {
  // Three bad entries, three warnings: text that is no JSON, an unknown key name, and an object
  // that does not describe an axis binding.
  store.set_text("InputButton.Jump", "not json");
  store.set_text("InputButton.Reload", R"([{"key": "Spcae"}])");
  store.set_text("InputAxis.Vertical", R"({"key": "W"})");
  store.set_text("InputButton.Fly", R"([{"key": "F"}])");  // not in the map: ignored
  InputMap m = InputMap::defaults();
  apply_stored_bindings(m, store);
  EXPECT_EQ(m.to_json(), InputMap::defaults().to_json());
  EXPECT_EQ(Log::instance().lines().size(), 3u);
  EXPECT_FALSE(m.has_button("Fly"));
}

}  // namespace
