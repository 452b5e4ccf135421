/*
 * Builds navigation meshes from a generated terrain and walks agents over them. Colliders marked
 * nav_static are the input of build(); the mesh then answers sample_position() and carries the
 * NavMeshAgents, which move as the engine steps. The cache folder is a static setting shared by
 * all NavMesh services, so the fixture sets a fresh one for each test. Some tests follow agents
 * through stops, moves and obstacles, others follow where a mesh came from: built, read from disk
 * or recalled from memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Nav : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  NavMesh& nav = s.service<NavMesh>();
  TerrainCollider* terrain = nullptr;
  std::filesystem::path cache;

  // Leaves a terrain ready but no mesh: each test builds its own, so it can change the ground or
  // add colliders first.
  void SetUp() override {
    Log::instance().set_echo(false);
    // Other builds may run the same test at the same time: a folder per process.
    cache = std::filesystem::path(::testing::TempDir()) /
            ("nav-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(cache);
    NavMesh::set_cache_folder(cache);
    auto& land = s.create_object("Terrain");
    terrain = &land.add_component<TerrainCollider>();
    terrain->recipe = TerrainRecipe{.size = 80, .resolution = 81, .seed = 2, .height_scale = 4};
    terrain->nav_static = true;
    // The recipe was set on a component already added; the off and on switch comes before ground()
    // asks for any height.
    terrain->set_enabled(false);
    terrain->set_enabled(true);
  }
  void TearDown() override { std::filesystem::remove_all(cache); }

  // Puts a point on the terrain surface, so callers need only x and z. The land reaches 40 m from
  // the origin each way.
  Vec3 ground(float x, float z) { return {x, terrain->height_at({x, 0, z}), z}; }
  // At 4 m/s and 20 m/s2 an agent reaches full speed, or brakes from it, in 0.2 s over 0.4 m. The
  // time limits and distances in the tests build on these two values.
  NavMeshAgent& animal(const std::string& name, Vec3 at) {
    auto& o = s.create_object(name);
    o.transform().set_position(at);
    auto& a = o.add_component<NavMeshAgent>();
    a.speed = 4;
    a.acceleration = 20;
    return a;
  }
  void run(double seconds) {
    // Cuts off instead of rounding, so a run never exceeds the time asked for; the expectations
    // leave room for a missing frame.
    for (int i = 0; i < int(seconds / kFrame); ++i) e.step(kFrame);
  }
};

TEST_F(Nav, AgentReachesItsDestinationStopsAndStandsOnTheGround) {
  ASSERT_TRUE(nav.build(s));
  auto& a = animal("Gazelle", ground(-20, -20));
  const Vec3 goal = ground(15, 10);
  ASSERT_TRUE(a.set_destination(goal));
  run(1);
  EXPECT_GT(glm::length(a.velocity()), 2);
  EXPECT_TRUE(a.has_path());
  // Facing its motion: forward along the velocity.
  EXPECT_GT(glm::dot(a.transform().forward(), glm::normalize(a.velocity())), 0.9f);
  // The way is about 46 m, or 11.5 s at 4 m/s, so 16 s in all leaves time to arrive and stop.
  run(15);
  const Vec3 p = a.transform().position();
  // Measured flat, because the height has its own, tighter check against the terrain.
  EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(goal.x, 0, goal.z)), 0.5f);
  EXPECT_NEAR(p.y, terrain->height_at(p), 0.01f);
  EXPECT_LT(glm::length(a.velocity()), 0.1f);
  EXPECT_FALSE(a.has_path());
  EXPECT_LT(a.remaining_distance(), 0.5f);
}

TEST_F(Nav, StoppedDisabledOrSwitchedOffAgentsStandStill) {
  ASSERT_TRUE(nav.build(s));
  enum class Halt { Stopped, Disabled, ObjectOff };
  for (Halt how : {Halt::Stopped, Halt::Disabled, Halt::ObjectOff}) {
    auto& a = animal("Hyena", ground(-10, 0));
    // 30 m take 7.5 s, so the agent is still far from its goal when halted and again when it
    // resumes.
    ASSERT_TRUE(a.set_destination(ground(20, 0)));
    run(0.5);
    switch (how) {
      case Halt::Stopped:
        a.set_stopped(true);
        break;
      case Halt::Disabled:
        a.set_enabled(false);
        break;
      case Halt::ObjectOff:
        a.object().set_active(false);
        break;
    }
    run(0.6);  // time to brake
    const Vec3 held = a.transform().position();
    run(2);
    EXPECT_LT(glm::distance(a.transform().position(), held), 0.02f) << int(how);
    // Undoes all three kinds of halt, whichever was used; no new destination is given, so the old
    // one must have been kept.
    a.set_stopped(false);
    a.set_enabled(true);
    a.object().set_active(true);
    run(2);
    EXPECT_GT(glm::distance(a.transform().position(), held), 2) << int(how);  // resumes
    s.remove(a.object());
    // Removal takes effect with a step; without it the next agent would start on top of this one.
    e.step(kFrame);
  }
}

TEST_F(Nav, ZeroVelocityAndAStopHaltARunningAgentAtOnce) {
  ASSERT_TRUE(nav.build(s));
  auto& a = animal("Boar", ground(-15, 0));
  ASSERT_TRUE(a.set_destination(ground(20, 0)));
  run(1.5);
  // Makes sure that the agent is at speed, or the halt below would prove nothing.
  ASSERT_GT(glm::length(a.velocity()), 3.5f);
  a.set_velocity(Vec3(0));
  a.set_stopped(true);
  // No step has run in between, so the velocity must drop at once and not by braking.
  EXPECT_EQ(a.velocity(), Vec3(0));
  const Vec3 held = a.transform().position();
  run(1);
  EXPECT_LT(glm::distance(a.transform().position(), held), 0.02f);  // braking alone slides 0.4 m
}

TEST_F(Nav, CommandsToADisabledAgentAreIgnoredWithoutAComplaint) {
  ASSERT_TRUE(nav.build(s));
  using Command = void (*)(NavMeshAgent&);
  // Lambdas without captures convert to plain function pointers, so the table can pair each with a
  // name for the trace.
  const std::pair<const char*, Command> commands[] = {
      {"destination",
       [](NavMeshAgent& a) {
         // The refusal shows in the return value only, not in the log.
         EXPECT_FALSE(a.set_destination({15, 0, 0}));
       }},
      {"stop", [](NavMeshAgent& a) { a.set_stopped(true); }},
      {"speed", [](NavMeshAgent& a) { a.set_speed(0); }},
      {"velocity",
       [](NavMeshAgent& a) {
         a.set_velocity({9, 0, 0});
       }},
  };
  for (bool object_off : {false, true}) {
    for (auto [name, command] : commands) {
      SCOPED_TRACE(std::string(name) + (object_off ? ", object off" : ", agent off"));
      auto& a = animal("Rhino", ground(-10, 0));
      ASSERT_TRUE(a.set_destination(ground(10, 0)));
      run(0.5);
      if (object_off) {
        a.object().set_active(false);
      } else {
        a.set_enabled(false);
      }
      // Emptied after switching off, so that only lines caused by the command itself count.
      Log::instance().clear();
      command(a);
      EXPECT_TRUE(Log::instance().lines().empty());
      // Also holds after the velocity command: the 9 m/s must not be stored.
      EXPECT_EQ(a.velocity(), Vec3(0));
      a.object().set_active(true);
      a.set_enabled(true);
      run(3);  // goes on to where it was sent before, at its own speed
      // About 1.6 m were covered before the switch; 3 s more at 4 m/s lead from x = -8.4 past 0. A
      // stored stop or zero speed would keep the agent behind it.
      EXPECT_GT(a.transform().position().x, 0);
      EXPECT_FALSE(a.is_stopped());
      EXPECT_EQ(a.speed, 4);
      s.remove(a.object());
      e.step(kFrame);
    }
  }
}

TEST_F(Nav, EnablingPutsTheAgentOnTheMeshWhereItsObjectStands) {
  ASSERT_TRUE(nav.build(s));
  auto& a = animal("Stag", ground(5, -5) + Vec3(0.2f, 1.2f, 0));  // a spawn point above ground
  a.set_enabled(false);
  // Enabling must look at where the object is now, not at the place where the agent first joined.
  a.transform().set_position(ground(-12, 8) + Vec3(0, 1, 0));  // moved while off
  a.set_enabled(true);
  EXPECT_TRUE(a.is_on_nav_mesh());
  const Vec3 p = a.transform().position();
  EXPECT_NEAR(p.x, -12, 0.3f);
  EXPECT_NEAR(p.z, 8, 0.3f);
  // The object was put 1 m above the ground, so joining also has to lower it onto the surface.
  EXPECT_NEAR(p.y, terrain->height_at(p), 0.01f);
  EXPECT_TRUE(a.set_destination(ground(0, 8)));
  run(0.5);
  EXPECT_GT(a.transform().position().x, -11.5f);  // walking from there

  // Far off the mesh it stays out, says so once, and joins once brought near.
  Log::instance().clear();
  auto& lost = animal("Lost", {500, 0, 500});
  // Sixty frames without a mesh in reach, yet only one line may be logged.
  run(1);
  EXPECT_FALSE(lost.is_on_nav_mesh());
  EXPECT_EQ(Log::instance().lines().size(), 1u);
  EXPECT_TRUE(Log::instance().contains("Lost is not near the navigation mesh"));
  lost.transform().set_position(ground(12, -12));
  // One step is enough to join, without switching the agent off and on.
  e.step(kFrame);
  EXPECT_TRUE(lost.is_on_nav_mesh());
}

TEST_F(Nav, AnAgentFollowsAMoveOfItsObjectFromOutside) {
  ASSERT_TRUE(nav.build(s));
  auto& a = animal("Wolf", ground(-15, -10));
  ASSERT_TRUE(a.set_destination(ground(15, -10)));
  run(1);
  // A pool hands the live copy out again at another spawn point.
  const Vec3 spawn = ground(-15, 12);
  // Only the transform is written; the agent has to notice the difference and move its own place
  // on the mesh there.
  a.transform().set_position(spawn);
  e.step(kFrame);
  const Vec3 p = a.transform().position();
  // One frame at 4 m/s covers less than 0.07 m, so the agent must still be next to the spawn
  // point.
  EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(spawn.x, 0, spawn.z)), 0.2f);
  EXPECT_NEAR(p.y, terrain->height_at(p), 0.01f);
  EXPECT_TRUE(a.has_path());
  run(1);
  // The straight way from (-15, 12) to (15, -10) leads in one second to about (-11.8, 9.6). An
  // agent still on its old route would be near z = -10.
  EXPECT_GT(a.transform().position().x, -13);  // on its way from the spawn point
  EXPECT_GT(a.transform().position().z, 8);
}

TEST_F(Nav, AgentsAvoidEachOther) {
  ASSERT_TRUE(nav.build(s));
  auto& a = animal("A", ground(-15, 0));
  auto& b = animal("B", ground(15, 0));
  // Both walk the line z = 0 towards each other, so without avoidance they would meet in the
  // middle.
  a.set_destination(ground(15, 0));
  b.set_destination(ground(-15, 0));
  float closest = 1e9f;
  // Ten seconds: the 30 m take 7.5 s, and the rest allows for stepping aside.
  for (int i = 0; i < 600; ++i) {
    e.step(kFrame);
    // Tracked on every frame, since the closest moment lies somewhere in the middle of the run.
    closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(closest, 0.8f);  // two radii of 0.5, some give
  EXPECT_GT(a.transform().position().x, 10);
  EXPECT_LT(b.transform().position().x, -10);
}

TEST_F(Nav, SamplingFindsTheNearestGroundPointOrNothingFarOff) {
  ASSERT_TRUE(nav.build(s));
  // Asked from 1 m above the surface; the answer has to come down onto it.
  auto near = nav.sample_position(ground(3, 4) + Vec3(0, 1, 0), 2);
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->x, 3, 0.5f);
  EXPECT_NEAR(near->y, terrain->height_at(*near), 0.01f);
  EXPECT_FALSE(nav.sample_position({500, 0, 500}, 5));
  // Straight above good ground, but 60 m up with a reach of 5: height counts towards the distance
  // as well.
  EXPECT_FALSE(nav.sample_position(ground(0, 0) + Vec3(0, 60, 0), 5));
  EXPECT_TRUE(nav.sample_position({45, 0, 0}, 10));  // 5 m past the edge, within reach
  // A negative reach finds nothing.
  EXPECT_FALSE(nav.sample_position({45, 0, 0}, -1));
}

TEST_F(Nav, BuiltMeshIsCachedAndRebuiltWhenTheRecipeOrSettingsChange) {
  ASSERT_TRUE(nav.build(s));
  EXPECT_FALSE(nav.loaded_from_cache());
  const auto first = nav.sample_position(ground(7, 7), 2);
  ASSERT_TRUE(nav.build(s));
  EXPECT_TRUE(nav.loaded_from_cache());
  // Exact equality: a mesh read from the cache must answer just as the one that was built.
  EXPECT_EQ(nav.sample_position(ground(7, 7), 2), first);

  // The terrain is unchanged here, so only the settings can make the stored mesh unfit.
  nav.settings.agent_radius = 0.6f;
  ASSERT_TRUE(nav.build(s));
  EXPECT_FALSE(nav.loaded_from_cache());
  terrain->recipe.seed = 3;
  terrain->set_enabled(false);
  terrain->set_enabled(true);
  ASSERT_TRUE(nav.build(s));
  EXPECT_FALSE(nav.loaded_from_cache());

  // A damaged file is not trusted: the mesh is built again (and written anew).
  auto damage = [&](bool whole) {
    // Spoils whatever files are there, so the test need not know which one belongs to the present
    // ground.
    for (auto& f : std::filesystem::directory_iterator(cache)) {
      if (whole) {
        std::ofstream(f.path(), std::ios::binary | std::ios::trunc) << "SHNVgarbage";
        continue;
      }
      // Opening for both reading and writing keeps the contents, so the file stays the same length
      // and only one byte near its end differs.
      std::fstream io(f.path(), std::ios::binary | std::ios::in | std::ios::out);
      io.seekp(-20, std::ios::end);
      io.put('\x7f');  // one byte of a tile
    }
  };
  // The first pass leaves a freshly written mesh behind, which the second then damages in a single
  // byte.
  for (bool whole : {true, false}) {
    damage(whole);
    ASSERT_TRUE(nav.build(s));
    EXPECT_FALSE(nav.loaded_from_cache()) << whole;
    EXPECT_TRUE(nav.sample_position(ground(7, 7), 2));
  }
}

TEST_F(Nav, WithoutAFolderTheLastMeshIsKeptInMemoryAndNothingIsWritten) {
  NavMesh::set_cache_folder({});
  terrain->recipe.seed = 77;  // ground no other test builds
  terrain->set_enabled(false);
  terrain->set_enabled(true);
  ASSERT_TRUE(nav.build(s));
  EXPECT_FALSE(nav.loaded_from_cache());
  const auto first = nav.sample_position(ground(7, 7), 2);
  // Lives beside the first engine, so the mesh must be shared outside any one scene.
  Engine other;  // a reload: another scene on the same ground
  auto& land = other.scene().create_object("Terrain");
  auto& same = land.add_component<TerrainCollider>();
  same.recipe = terrain->recipe;
  same.nav_static = true;
  auto& again = other.scene().service<NavMesh>();
  ASSERT_TRUE(again.build(other.scene()));
  EXPECT_TRUE(again.loaded_from_cache());
  EXPECT_EQ(again.sample_position(ground(7, 7), 2), first);
  // SetUp removed this folder, so its existence would mean that something was written.
  EXPECT_FALSE(std::filesystem::exists(cache));
}

// A run that keeps nothing still reads the meshes the game keeps on disk.
TEST_F(Nav, AReadOnlyFolderIsReadButNeverWrittenAndWhatIsBuiltStaysInMemory) {
  ASSERT_TRUE(nav.build(s));  // writes this ground's mesh into the folder
  // The folder holds a single file at this point, so the first entry is the mesh just written.
  const auto before = std::filesystem::last_write_time(*std::filesystem::directory_iterator(cache));
  NavMesh::set_cache_folder(cache, true);
  ASSERT_TRUE(nav.build(s));
  EXPECT_TRUE(nav.loaded_from_cache());

  terrain->recipe.seed = 78;  // a ground the folder has no mesh for
  terrain->set_enabled(false);
  terrain->set_enabled(true);
  // Missing from both the folder and memory, so this one is built; the next call must find it in
  // memory.
  ASSERT_TRUE(nav.build(s));
  EXPECT_FALSE(nav.loaded_from_cache());
  ASSERT_TRUE(nav.build(s));
  EXPECT_TRUE(nav.loaded_from_cache()) << "recalled from memory";
  int files = 0;
  for (auto& f : std::filesystem::directory_iterator(cache)) {
    ++files;
    // An unchanged time stamp shows that the file was not even rewritten with the same contents.
    EXPECT_EQ(f.last_write_time(), before);
  }
  EXPECT_EQ(files, 1);
  // The setting is static and outlives the test body, so the writable form is put back.
  NavMesh::set_cache_folder(cache);
}

TEST_F(Nav, AgentsJoinAMeshBuiltAfterThemAndTheSceneLoadBuildsIt) {
  auto& a = animal("Early", ground(0, 0));
  EXPECT_FALSE(a.is_on_nav_mesh());
  // Called by hand in place of a real scene load. The agent must join within this call, as no step
  // follows.
  nav.on_scene_loaded(s);
  EXPECT_TRUE(nav.ready());
  EXPECT_TRUE(a.is_on_nav_mesh());
  // Before "::" the compiler looks only for namespaces and types, so this is the free function in
  // namespace nav, not the fixture's member of that name.
  EXPECT_TRUE(nav::sample_position(ground(1, 1), 2));
}

TEST_F(Nav, CollidersNotMarkedForNavigationLeaveTheMeshAlone) {
  auto& crate = s.create_object("Crate");
  // The crate reaches from 1 m below the ground to 3 m above it, so it would cover this spot if it
  // counted.
  crate.transform().set_position(ground(0, 0) + Vec3(0, 1, 0));
  crate.add_component<BoxCollider>().set_size({6, 4, 6});
  ASSERT_TRUE(nav.build(s));
  EXPECT_TRUE(nav.sample_position(ground(0, 0), 0.5f));  // ground under the crate
  // With nothing left to build from, build() fails and the earlier mesh is dropped as well, not
  // kept in use.
  terrain->nav_static = false;
  EXPECT_FALSE(nav.build(s));
  EXPECT_FALSE(nav.ready());
}

TEST_F(Nav, AgentsRouteAroundAMarkedBoxAndNoPointOfTheMeshLiesInsideIt) {
  // A 6 m block across the straight line between start and goal.
  auto& block = s.create_object("Block");
  const Vec3 centre = ground(0, 0);
  block.transform().set_position(centre + Vec3(0, 1, 0));
  auto& box = block.add_component<BoxCollider>();
  box.set_size({6, 4, 6});
  box.nav_static = true;
  ASSERT_TRUE(nav.build(s));

  // Inside by more than the outline's simplification.
  auto in_footprint = [&](const Vec3& p) { return std::abs(p.x) < 2.9f && std::abs(p.z) < 2.9f; };
  // No floor is left inside it; its flat top is ground of its own, out of reach.
  EXPECT_FALSE(nav.sample_position(centre, 1));
  for (Vec3 probe : {Vec3(2, 0, -2), Vec3(-2.5f, 0, 0), Vec3(0, 0, 2.5f)}) {
    auto found = nav.sample_position(ground(probe.x, probe.z), 1);
    // Finding nothing is as good as finding a point outside; only a point within the block is
    // wrong.
    EXPECT_TRUE(!found || !in_footprint(*found)) << probe.x << " " << probe.z;
  }
  // The block's centre is 1 m above the ground and half its height is 2, so its top is at 3 and
  // the probe half a metre over it.
  auto top = nav.sample_position(centre + Vec3(0, 3.5f, 0), 1);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->y, centre.y + 3, 0.5f);
  auto& a = animal("Kudu", ground(-12, 0));
  const Vec3 goal = ground(12, 0);
  ASSERT_TRUE(a.set_destination(goal));
  bool entered = false;
  for (int i = 0; i < int(12 / kFrame); ++i) {
    e.step(kFrame);
    // Checked on every frame, because arriving alone would not show whether the agent cut through
    // the block.
    entered = entered || in_footprint(a.transform().position());
  }
  EXPECT_FALSE(entered);
  const Vec3 p = a.transform().position();
  EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(goal.x, 0, goal.z)), 0.5f);
}

TEST_F(Nav, ATurnedBoxBlocksWhereItStandsNotWhereItWouldUnturned) {
  auto& wall = s.create_object("Wall");  // 10 m long, 3 m thick, turned 30 degrees
  wall.transform().set_position(ground(0, 0) + Vec3(0, 1, 0));
  wall.transform().set_euler_angles({0, 30, 0});
  auto& box = wall.add_component<BoxCollider>();
  box.set_size({10, 4, 3});
  box.nav_static = true;
  ASSERT_TRUE(nav.build(s));
  // 4 m along the turned wall, whose half length is 5, so the point lies well inside it.
  const Vec3 along = wall.transform().transform_direction({4, 0, 0});
  EXPECT_FALSE(nav.sample_position(ground(along.x, along.z), 0.5f));
  // This point is 4 x sin 30 = 2 m from the wall's middle line, half a metre outside its 1.5 m
  // half thickness.
  EXPECT_TRUE(nav.sample_position(ground(4, 0), 0.5f));  // inside it only unturned
}

TEST_F(Nav, AMarkedMeshIsGroundWhicheverWayItsTrianglesWind) {
  for (bool clockwise : {false, true}) {
    // A 12 m deck off the terrain's edge.
    auto& deck = s.create_object("Deck");
    // The deck covers x from 58 to 70 while the terrain ends at 40, so any ground found here is
    // the deck's own.
    deck.transform().set_position({64, 10, 0});
    auto& mesh = deck.add_component<MeshCollider>();
    std::vector<unsigned> quad = {0, 1, 2, 0, 2, 3};
    // Swaps two corners of each triangle, which turns its winding round but leaves the shape
    // alone.
    if (clockwise) quad = {0, 2, 1, 0, 3, 2};
    mesh.set_mesh({{-6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {6, 0, -6}}, quad);
    mesh.nav_static = true;
    ASSERT_TRUE(nav.build(s));
    auto on_deck = nav.sample_position({66, 10.5f, 2}, 1);
    ASSERT_TRUE(on_deck) << clockwise;
    EXPECT_NEAR(on_deck->y, 10, 0.5f);
    auto& a = animal("Goat", *on_deck);
    ASSERT_TRUE(a.set_destination({60, 10, -3}));
    // The way is about 7.8 m, or 2 s at full speed.
    run(4);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(60, 10, -3)), 0.6f) << clockwise;
    s.remove(a.object());
    // The next pass puts its deck at the same place, so this one has to be gone, or it could
    // supply the ground instead.
    s.remove(deck);
    e.step(kFrame);
  }
}

}  // namespace
