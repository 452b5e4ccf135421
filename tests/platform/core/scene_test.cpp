/*
 * Covers the scene as a tree of objects: finding objects and components, sending messages along
 * the tree, and world transforms that depend on the parents. Those tests share a fixture with the
 * chain Canvas, Panel, Level_2, and change one link to see what the others report. The remaining
 * tests need no scene: they check that the component registry refuses two classes under one name,
 * and that the random generator repeats itself from a seed or a saved state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

using namespace engine;

namespace {

class Hearer : public Component {
  ENGINE_COMPONENT(Hearer)
 public:
  std::vector<std::string> heard;
  // The object's name goes into the line so a test can tell which receiver on the chain heard it.
  // The senders pass doubles and ints, which are converted to this float on delivery.
  void Damage(float amount) {
    heard.push_back(object().name() + " damage " + std::to_string(static_cast<int>(amount)));
  }
  static void describe(ClassBuilder& b) { b.on("Damage", &Hearer::Damage); }
};

struct SceneGraph : ::testing::Test {
  Engine e;
  // Each reference is initialised from a member above it, so the order of declaration matters.
  Scene& s = e.scene();
  SceneObject& root = s.create_object("Canvas");
  SceneObject& panel = s.create_object("Panel", &root);
  SceneObject& level = s.create_object("Level_2", &panel);
};

TEST_F(SceneGraph, FindsByPathNameTagAndChildIndex) {
  level.set_tag("Enemy");
  EXPECT_EQ(s.find("Canvas/Panel/Level_2"), &level);
  EXPECT_EQ(root.find("Panel/Level_2"), &level);
  EXPECT_EQ(s.find("Canvas/Nope"), nullptr);
  EXPECT_EQ(s.find_by_name("Level_2"), &level);
  EXPECT_EQ(s.find_with_tag("Enemy"), &level);
  EXPECT_EQ(root.child(0), &panel);
  EXPECT_EQ(root.child(5), nullptr);
  panel.set_active(false);  // tags and names see active objects only
  EXPECT_EQ(s.find_with_tag("Enemy"), nullptr);
  EXPECT_EQ(s.find("Canvas/Panel/Level_2"), &level);  // paths see everything
}

TEST_F(SceneGraph, FindsComponentsOnChildrenParentsAndScene) {
  auto& h = level.add_component<Hearer>();
  EXPECT_EQ(root.get_component_in_children<Hearer>(), &h);
  // The search towards the parents begins at the object itself. The panel finds nothing on the
  // next line because its only Hearer is below it.
  EXPECT_EQ(level.get_component_in_parent<Hearer>(), &h);
  EXPECT_EQ(panel.get_component_in_parent<Hearer>(), nullptr);
  EXPECT_EQ(s.find_component<Hearer>(), &h);
  panel.set_active(false);
  EXPECT_EQ(root.get_component_in_children<Hearer>(), nullptr);
  // Passing true includes objects that are switched off, here through their parent.
  EXPECT_EQ(root.get_component_in_children<Hearer>(true), &h);
}

TEST_F(SceneGraph, MessagesReachTheObjectUpwardsAndBroadcast) {
  auto& top = root.add_component<Hearer>();
  auto& mid = panel.add_component<Hearer>();
  auto& leaf = level.add_component<Hearer>();
  level.send_message("Damage", 5.0);
  // Goes from the level through the panel to the canvas, while the broadcast below starts at the
  // canvas and goes down. The leaf thus hears 5, 7 and 9, the other two only 7 and 9.
  level.send_message_upwards("Damage", 7);
  root.broadcast_message("Damage", 9);
  EXPECT_EQ(leaf.heard,
            (std::vector<std::string>{"Level_2 damage 5", "Level_2 damage 7", "Level_2 damage 9"}));
  EXPECT_EQ(mid.heard, (std::vector<std::string>{"Panel damage 7", "Panel damage 9"}));
  EXPECT_EQ(top.heard, (std::vector<std::string>{"Canvas damage 7", "Canvas damage 9"}));
}

TEST_F(SceneGraph, DisabledComponentsDoNotHearAndUnansweredRequiredMessagesLog) {
  Log::instance().set_echo(false);
  Log::instance().clear();
  auto& h = level.add_component<Hearer>();
  h.set_enabled(false);
  // The result tells whether anyone heard. An unheard message is silent unless the sender passes
  // RequireReceiver, as the "Heal" message does.
  EXPECT_FALSE(level.send_message("Damage", 1));
  EXPECT_TRUE(h.heard.empty());
  EXPECT_TRUE(Log::instance().lines().empty());
  level.send_message("Heal", {}, Send::RequireReceiver);
  EXPECT_TRUE(Log::instance().contains("Heal"));
}

TEST_F(SceneGraph, WorldTransformsFollowParents) {
  panel.transform().set_local_position({10, 0, 0});
  panel.transform().set_local_euler_angles({0, 90, 0});
  level.transform().set_local_position({0, 0, 1});
  // The panel stands at x = 10 and its yaw turns the child's local +Z to +X, so the child is at 10
  // + 1 = 11.
  const Vec3 p = level.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_NEAR(level.transform().forward().x, 1, 1e-5);  // yaw 90 turns +Z to +X
  level.transform().set_position({0, 0, 0});
  // The world origin lies 10 units towards -X from the panel, and -X is the panel's own -Z, hence
  // -10.
  EXPECT_NEAR(level.transform().local_position().z, -10, 1e-4);
  level.set_parent(nullptr);  // keeps its world place
  EXPECT_NEAR(glm::length(level.transform().position()), 0, 1e-4);
}

// World values are kept between asks: every write above, and a move to another
// parent, must show in the next answer, read one by one or all at once.
TEST_F(SceneGraph, KeptWorldValuesFollowEveryWriteOnTheChain) {
  SceneObject& other = s.create_object("Other");
  other.transform().set_local_position({0, 5, 0});
  level.transform().set_local_position({0, 0, 1});
  struct Write {
    const char* what;
    std::function<void()> write;
    Vec3 position;
    float yaw;
    float scale;
  };
  // Each write adds to the ones before it. With the root at x = 10 and the child one unit ahead,
  // turning the panel gives 10 + 1 = 11 and doubling the root's scale gives 10 + 2 = 12. The new
  // parent is neither turned nor scaled, so yaw and scale fall back to 0 and 1.
  const std::vector<Write> writes = {
      {"root moved",
       [&] {
         root.transform().set_local_position({10, 0, 0});
       },
       {10, 0, 1},
       0,
       1},
      {"parent turned",
       [&] {
         panel.transform().set_local_euler_angles({0, 90, 0});
       },
       {11, 0, 0},
       90,
       1},
      {"root scaled", [&] { root.transform().set_local_scale(Vec3(2)); }, {12, 0, 0}, 90, 2},
      {"moved to another parent", [&] { level.set_parent(&other, false); }, {0, 5, 1}, 0, 1},
      {"new parent moved",
       [&] {
         other.transform().translate({1, 0, 0});
       },
       {1, 5, 1},
       0,
       1},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.what);
    // Kept from before the write: the pose, the inverse, and the parent's inverse
    // that a write in world space goes through.
    level.transform().set_position(level.transform().position());
    (void)level.transform().world_to_local();
    (void)level.transform().world_pose();
    w.write();
    const Transform& t = level.transform();
    const Transform::Pose pose = t.world_pose();
    // All at once or one by one, the same values to the bit.
    EXPECT_EQ(pose.position, t.position());
    EXPECT_EQ(pose.rotation, t.rotation());
    EXPECT_EQ(pose.scale, t.lossy_scale());
    // The fourth column of the matrix holds the translation, so three ways of reading the position
    // are compared.
    for (const Vec3& p : {t.position(), pose.position, Vec3(t.local_to_world()[3])})
      EXPECT_NEAR(glm::distance(p, w.position), 0, 1e-4);
    EXPECT_NEAR(t.euler_angles().y, w.yaw, 1e-3);
    EXPECT_NEAR(glm::dot(pose.rotation, t.rotation()), 1, 1e-6);
    EXPECT_NEAR(pose.scale.x, w.scale, 1e-6);
    EXPECT_NEAR(t.lossy_scale().y, w.scale, 1e-6);
    // An object's own position in its own space is the origin, which fails if the kept inverse is
    // older than the write.
    EXPECT_NEAR(glm::length(t.inverse_transform_point(pose.position)), 0, 1e-4);
    const Vec3 local = t.local_position();
    // Writing back the position it already has must leave the local one unchanged; an outdated
    // inverse of the parent would move it.
    level.transform().set_position(pose.position);
    EXPECT_NEAR(glm::distance(level.transform().local_position(), local), 0, 1e-4);
  }
}

TEST_F(SceneGraph, LookAtRotateAroundAndEulerRoundTrip) {
  Transform& t = level.transform();
  // Without a parent, world and local values are the same, so the numbers below can be read
  // directly.
  level.set_parent(nullptr);
  t.set_position({0, 0, 0});
  t.look_at({0, 0, -5});
  EXPECT_NEAR(t.forward().z, -1, 1e-5);
  t.set_position({1, 0, 0});
  // A quarter turn about the vertical takes +X to -Z, the same way round as it takes +Z to +X.
  t.rotate_around({0, 0, 0}, kUp, 90);
  EXPECT_NEAR(t.position().z, -1, 1e-5);
  for (Vec3 d : {Vec3{10, 20, 30}, Vec3{-30, 45, 0}, Vec3{0, 270, 5}}) {
    const Quat q = euler_degrees(d);
    // Compares rotations and not angles, because different angles can describe one rotation. The
    // sign is dropped since q and -q are equal as rotations.
    EXPECT_NEAR(std::abs(glm::dot(q, euler_degrees(to_euler_degrees(q)))), 1, 1e-5);
  }
}

namespace first {
// This class and the one below differ only in namespace, and both register under the bare name
// "Twin".
class Twin : public Component {
  ENGINE_COMPONENT(Twin)
};
}  // namespace first
namespace second {
class Twin : public Component {
  ENGINE_COMPONENT(Twin)
};
}  // namespace second

TEST(ComponentRegistryTest, RefusesASecondClassUnderATakenNameAndSaysSoAtStart) {
  // A registry local to the test, so the clash made here stays out of any other.
  ComponentRegistry r;
  EXPECT_TRUE(r.add<first::Twin>());
  EXPECT_FALSE(r.add<first::Twin>());  // the same class again changes nothing
  EXPECT_NO_THROW(r.check());
  // The first class keeps the name, and the clash is remembered until check() throws. add() also
  // returned false for the repeated class above, so its result alone does not mean a clash.
  EXPECT_FALSE(r.add<second::Twin>());
  EXPECT_EQ(r.find("Twin"), &class_info<first::Twin>());
  try {
    r.check();
    // Reached only if check() did not throw. FAIL() returns from the test, it does not throw into
    // the handler below.
    FAIL() << "a clash passed the check";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'Twin'"), std::string::npos) << e.what();
  }
}

TEST(RandomTest, IsSeededHalfOpenForIntegersAndInclusiveForFloats) {
  Random& r = Random::instance();
  r.seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(r.range(0, 3));
  r.seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.range(0, 3), a[i]);
  bool saw[3] = {};
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(0, 3);
    // The upper end, 3, must not come up for integers, while 0, 1 and 2 must each be seen. In 1000
    // draws, missing one by chance is practically impossible.
    ASSERT_TRUE(v >= 0 && v < 3);
    saw[v] = true;
    const float f = r.range(2.0f, 3.0f);
    ASSERT_TRUE(f >= 2.0f && f <= 3.0f);
    ASSERT_LE(glm::length(r.inside_unit_sphere()), 1.0f);
  }
  EXPECT_TRUE(saw[0] && saw[1] && saw[2]);
  EXPECT_EQ(r.range(5, 5), 5);
}

TEST(RandomTest, GoesBackToWhereItWasSavedWhateverWasDrawnSince) {
  Random& r = Random::instance();
  r.seed(9);
  // Saved before the first draw, so that after restore() the next number has to be that same first
  // one, despite the 50 values drawn in between.
  const Random::Saved saved = r.save();
  const std::string state = r.state();
  const int first = r.range(0, 1000);
  for (int i = 0; i < 50; ++i) r.value();
  r.restore(saved);
  EXPECT_EQ(r.state(), state);
  EXPECT_EQ(r.range(0, 1000), first);
}

}  // namespace
