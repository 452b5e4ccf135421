#include "app/game_boot.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/store/settings.hpp"

using namespace engine;

namespace {

struct Boot : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sh_boot_test_" + std::to_string(::getpid()));
  void SetUp() override { Log::instance().set_echo(false); }
  void TearDown() override {
    install_settings(nullptr);
    NavMesh::set_cache_folder({});
    std::filesystem::remove_all(dir);
  }
};

TEST_F(Boot, TheMainSceneLoadsWithItsNavigationMeshKeptInTheRunsOwnFolder) {
  Engine e;
  app::Options options;
  options.quiet = true;
  options.data_dir = dir.string();
  ASSERT_TRUE(app::boot(e, options));
  app::load_scene(e, app::main_scene_path(options));
  auto* nav = e.scene().services().find<NavMesh>();
  ASSERT_TRUE(nav && nav->ready());
  const SceneObject* spawn = e.scene().find("SpawnPoints/SpawnPoint_1");
  ASSERT_TRUE(spawn);
  EXPECT_TRUE(nav->sample_position(spawn->transform().position(), 2));
  EXPECT_FALSE(std::filesystem::is_empty(dir / "navmesh"));

  options.memory_store = true;  // nothing on disk: not even the mesh
  ASSERT_TRUE(app::boot(e, options));
  EXPECT_TRUE(NavMesh::cache_folder().empty());
}

}  // namespace
