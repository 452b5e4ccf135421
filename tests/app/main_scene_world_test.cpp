// The main scene as a world: one terrain that is hit, walked and seen, its
// markers on the ground, a camera for the menu and a rig whose rifle only its
// own camera draws.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/generated_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

using namespace engine;

namespace {

// Loads the main scene into a headless engine but does not step it. Tests about placement read the
// scene as loaded; those that need its components running step once themselves. The scene
// reference is declared after the engine because it is taken from it.
struct MainScene : ::testing::Test {
  Engine e{{.headless = true}};
  Scene& s = e.scene();
  void SetUp() override {
    Log::instance().set_echo(false);
    Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    load_scene_file(s, SH_SOURCE_DIR "/assets/scenes/main.json");
  }
  // Height of the terrain below or above the object, taken at its x and z. It uses the first
  // terrain found, which is enough as long as the scene has just one.
  float ground(const SceneObject& o) {
    return s.find_component<TerrainCollider>()->height_at(o.transform().position());
  }
};

TEST_F(MainScene, HasOneWalkableTerrainThatItsLookIsDrawnOn) {
  const auto terrains = s.find_components<TerrainCollider>();
  ASSERT_EQ(terrains.size(), 1u);
  EXPECT_TRUE(terrains[0]->nav_static);
  const TerrainData& d = *terrains[0]->data();
  EXPECT_GT(d.max_height() - d.min_height(), 5) << "hills, not a plain";
  auto* world = s.find_component<GeneratedWorld>();
  ASSERT_TRUE(world);
  // Look and collider sit on the same object, so they share one transform and cannot be moved
  // apart.
  EXPECT_EQ(&world->object(), &terrains[0]->object());
  EXPECT_EQ(world->built_parts(), 0) << "headless draws nothing, so builds nothing";
}

TEST_F(MainScene, SpawnPointsStandOnTheGroundAndThePlayerAndMenuCameraAboveIt) {
  const SceneObject* points = s.find("SpawnPoints");
  ASSERT_TRUE(points && !points->children().empty());
  for (const SceneObject* p : points->children())
    EXPECT_NEAR(p->transform().position().y, ground(*p), 1e-3) << p->name();
  const SceneObject* player = s.find("Player");
  // The player's origin belongs 1 m above the terrain, not on it. After a change to the terrain's
  // heights the player and the spawn points must be moved along with it, as the tolerance is a
  // millimetre.
  EXPECT_NEAR(player->transform().position().y, ground(*player) + 1, 1e-3);
  const SceneObject* menu = s.find("MenuCamera");
  EXPECT_GT(menu->transform().position().y, ground(*menu) + 5);
}

TEST_F(MainScene, EverySpawnPointIsOpenGroundInSightOfTheHuntersEyeAtScopeDistance) {
  // One step lets the scene start before the eye's position is read and rays are cast.
  e.step(1.0 / 60);
  const Vec3 eye = s.find("Player/FPSPlayer/SniperCamera")->transform().position();
  const auto& terrain = *s.find_component<TerrainCollider>();
  // The spawners scatter copies up to 5 m round a point: that ground is seen too.
  const Vec3 spread[] = {{0, 0, 0}, {5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}};
  for (const SceneObject* p : s.find("SpawnPoints")->children()) {
    const Vec3 at = p->transform().position();
    // Measured on the flat, with height left out: a point 30 m along x and 40 m along z from the
    // eye is 50 m away, however high its hill, and so lies within the 40 to 150 m allowed.
    const float away = glm::length(Vec3(at.x - eye.x, 0, at.z - eye.z));
    EXPECT_TRUE(away >= 40 && away <= 150) << p->name() << " is " << away << " m out";
    for (const Vec3& d : spread) {
      Vec3 body = at + d;
      // Each offset gets its own terrain height, since the ground may rise or fall within 5 m. The
      // extra metre keeps the end of the ray off the ground, which would otherwise count as a hit
      // itself.
      body.y = terrain.height_at(body) + 1;
      const Vec3 line = body - eye;
      const auto hit = physics::raycast(eye, glm::normalize(line), glm::length(line));
      // The message is evaluated only when the expectation fails, so hit holds a result whenever
      // it is dereferenced here.
      EXPECT_FALSE(hit) << p->name() << " + (" << d.x << ", " << d.z << ") hidden by "
                        << hit->object->name() << " " << hit->distance << " m out";
    }
  }
}

TEST_F(MainScene, TheMenuCameraShowsTheGroundsAndTheRigsCameraTakesOverInAHunt) {
  e.step(1.0 / 60);  // the manager starts with the rig switched off
  EXPECT_EQ(&Camera::main(s)->object(), s.find("MenuCamera"));
  // Swaps menu and rig by hand, without starting a hunt. The main camera must then be the rig's
  // view and not its GunCamera, although that one has the greater depth.
  s.find("MenuCamera")->set_active(false);
  s.find("Player")->set_active(true);
  Camera* view = Camera::main(s);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->object().name(), "SniperCamera");
  auto* gun_view = s.find("Player/FPSPlayer/SniperCamera/GunCamera")->get_component<Camera>();
  ASSERT_TRUE(gun_view);
  EXPECT_GT(gun_view->depth, view->depth) << "drawn over the view";
  // Clearing only the depth keeps the picture already drawn by the view and lets the rifle cover
  // even things that stand closer than it.
  EXPECT_EQ(gun_view->clearFlags, ClearFlags::Depth);
  const int gun_layer = Layers::instance().layer("Gun View");
  const SceneObject* rifle = s.find("Player/FPSPlayer/SniperCamera/Rifles/SniperRifle");
  ASSERT_TRUE(rifle && rifle->get_component_in_children<ModelRenderer>());
  // The rifle's layer must be drawn by exactly one of the two cameras; if the view drew it too,
  // the rifle would appear twice.
  EXPECT_EQ(rifle->layer(), gun_layer);
  EXPECT_TRUE(gun_view->draws_layer(gun_layer));
  EXPECT_FALSE(view->draws_layer(gun_layer));
  EXPECT_TRUE(view->draws_layer(0));
}

TEST_F(MainScene, TheScopePictureWaitsSwitchedOffForTheRifle) {
  const SceneObject* scope = s.find("Player/FPSPlayer/ScopeOverlay");
  ASSERT_TRUE(scope);
  EXPECT_FALSE(scope->active_self());
  auto* picture = scope->find_child("ScopePicture")->get_component<Image>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->sprite.name, "Scope");
  // A lens over the view: the hunt's displays and touch controls stay in sight while zoomed.
  const int lens = scope->get_component<Canvas>()->sortingOrder;
  // Strictly less: with equal orders the sorting order alone would not put the displays on top of
  // the lens.
  for (const char* display : {"GameController", "Player/FPSPlayer/RifleHud"})
    EXPECT_LT(lens, s.find(display)->get_component<Canvas>()->sortingOrder) << display;
}

}  // namespace
