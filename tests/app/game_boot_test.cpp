/*
 * Boots the app from options, without the command line, and checks what that sets up for the whole
 * process: the settings store, the navigation mesh's cache folder and the touch device switch. The
 * main scene is then loaded on top, and an agent walks its mesh to prove that the spawn points are
 * connected to the player's place.
 */
#include "app/game_boot.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/store/settings.hpp"

using namespace engine;

namespace {

struct Boot : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh_boot_test_" + std::to_string(::getpid()));
  void SetUp() override { Log::instance().set_echo(false); }
  // Settings and cache folder are process-wide and would outlast the engine, so both are reset
  // before the folder they may point into is deleted.
  void TearDown() override {
    install_settings(nullptr);
    NavMesh::set_cache_folder({});
    std::filesystem::remove_all(dir);
  }
};

TEST_F(Boot, TheMainSceneLoadsWithANavigationMeshOverItsSpawnPointsKeptInTheRunsOwnFolder) {
  Engine e;
  app::Options options;
  options.quiet = true;
  options.data_dir = dir.string();
  ASSERT_TRUE(app::boot(e, options));
  app::load_scene(e, app::main_scene_path(options));
  auto* nav = e.scene().services().find<NavMesh>();
  ASSERT_TRUE(nav && nav->ready());
  // Every spawn point is on the mesh, and an animal from the highest walks to the clearing.
  const SceneObject* points = e.scene().find("SpawnPoints");
  ASSERT_TRUE(points && !points->children().empty());
  // The highest point stands for the hardest way down to the player.
  const SceneObject* highest = nullptr;
  for (const SceneObject* p : points->children()) {
    EXPECT_TRUE(nav->sample_position(p->transform().position(), 0.5f)) << p->name();
    if (!highest || p->transform().position().y > highest->transform().position().y) highest = p;
  }
  auto& animal = e.scene().create_object("Walker");
  animal.transform().set_position(highest->transform().position());
  // Added only after the walker has been placed, so that the agent starts out from the spawn
  // point.
  auto& agent = animal.add_component<NavMeshAgent>();
  agent.speed = 10;
  const Vec3 clearing = *nav->sample_position(e.scene().find("Player")->transform().position(), 2);
  ASSERT_TRUE(agent.set_destination(clearing));
  // At most 30 s of game time, enough for about 300 units at speed 10. The path ends early on
  // arrival, and the distance check below tells arriving from giving up.
  for (int i = 0; i < 60 * 30 && agent.has_path(); ++i) e.step(1.0 / 60);
  EXPECT_FALSE(agent.has_path());
  EXPECT_LT(glm::distance(animal.transform().position(), clearing), 1);
  EXPECT_FALSE(std::filesystem::is_empty(dir / "navmesh"));

  // The data folder is still set in the options, so this shows that the memory store overrides it.
  options.memory_store = true;  // nothing on disk: not even the mesh
  ASSERT_TRUE(app::boot(e, options));
  EXPECT_TRUE(NavMesh::cache_folder().empty());
}

TEST_F(Boot, OnlyTheTouchFlagMakesTheDesktopATouchDevice) {
  for (bool touch : {false, true}) {
    Engine e;
    app::Options options;
    options.memory_store = true;
    options.touch = touch;
    ASSERT_TRUE(app::boot(e, options));
    EXPECT_EQ(is_touch_device(), touch);
  }
  const char* args[] = {"sniper-hunt", "--touch"};
  app::Options parsed;
  // For arguments it accepts, parse_options returns a value that tests false, whereas boot returns
  // true on success.
  EXPECT_FALSE(app::parse_options(2, const_cast<char**>(args), parsed));
  EXPECT_TRUE(parsed.touch);
}

}  // namespace
