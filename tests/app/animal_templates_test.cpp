// The sixteen animals' templates: each has the two hit shapes the bullets
// score by, and a look that covers them at a size true to the animal (the rat
// and the frog larger, to be found through a scope). The
// zones on those shapes are the rifles' hit receivers, so these load with the app.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "animals/damage_manager.hpp"
#include "animals/enemy_animator.hpp"
#include "animals/enemy_audio.hpp"
#include "animals/enemy_controller.hpp"
#include "animals/enemy_master.hpp"
#include "levels/pools/animal_names.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/gait.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"

using namespace engine;

namespace {

// Height of the look in metres, lowest and highest believable.
const std::map<std::string, std::pair<float, float>, std::less<>> kHeights = {
    {"Elephant", {2.5f, 4.5f}},  {"Rhino", {1.4f, 2.3f}}, {"Buffelo", {1.3f, 2.2f}},
    {"Gorilla", {1.3f, 2.2f}},   {"Bear", {1.0f, 1.8f}},  {"Stag", {1.3f, 2.4f}},
    {"Lion", {0.9f, 1.7f}},      {"Tiger", {0.8f, 1.4f}}, {"Gazelle", {0.8f, 1.5f}},
    {"Cheetah", {0.7f, 1.2f}},   {"Hyena", {0.6f, 1.1f}}, {"Wolf", {0.6f, 1.1f}},
    {"Gasterias", {0.8f, 1.6f}}, {"Fox", {0.3f, 0.6f}},   {"Rat", {0.25f, 0.5f}},
    {"Frog", {0.25f, 0.5f}}};

// The torso and the limbs hung from it, in the animal's frame (it stands at the origin).
Bounds look_bounds(SceneObject& animal) {
  Bounds out;
  bool first = true;
  for (auto* part : animal.get_components_in_children<ModelRenderer>()) {
    const Bounds b = part->shared_mesh()->bounds;
    const Mat4 m = part->transform().local_to_world();
    for (int i = 0; i < 8; ++i) {
      const Vec3 c = Vec3(m * Vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                   i & 4 ? b.max.z : b.min.z, 1));
      out.min = first ? c : glm::min(out.min, c);
      out.max = first ? c : glm::max(out.max, c);
      first = false;
    }
  }
  return out;
}

Bounds grown(Bounds b, float by) {
  const Vec3 e = b.extents() * by;
  return {b.center() - e, b.center() + e};
}

TEST(AnimalTemplates, EachHasABodyAndAHeadColliderInsideALookOfItsSize) {
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  Engine e;
  e.scene().service<PhysicsWorld>();
  ASSERT_EQ(kHeights.size(), game::animals::kAll.size());
  for (std::string_view name : game::animals::kAll) {
    SCOPED_TRACE(std::string(name));
    SceneObject& a = instantiate(e.scene(), TemplateRef{std::string(name)});
    SceneObject* body = a.find_child("Body");
    SceneObject* head = a.find_child("Head");
    ASSERT_TRUE(body && head);
    auto* body_shape = body->get_component<BoxCollider>();
    auto* head_shape = head->get_component<SphereCollider>();
    ASSERT_TRUE(body_shape && head_shape);
    ASSERT_TRUE(a.get_component<ModelRenderer>());
    const Bounds seen = grown(look_bounds(a), 1.1f);
    for (const Bounds& hit : {body_shape->bounds(), head_shape->bounds()}) {
      EXPECT_GT(hit.size().x, 0.02f);
      EXPECT_TRUE(seen.contains(hit.min) && seen.contains(hit.max))
          << "a hit shape sticks out of the look";
    }
    EXPECT_GT(head_shape->bounds().center().z, body_shape->bounds().center().z) << "head in front";
    const auto [lo, hi] = kHeights.find(name)->second;
    EXPECT_GE(seen.size().y / 1.1f, lo);
    EXPECT_LE(seen.size().y / 1.1f, hi);
    e.scene().remove(a);
    e.step(1.0 / 60);
  }
}

// What an animal needs to hunt and be hunted, and a strike on its attack clip.
TEST(AnimalTemplates, EachHuntsStrikesFromItsAttackClipAndDiesOneWay) {
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  Engine e;
  for (std::string_view name : game::animals::kAll) {
    SCOPED_TRACE(std::string(name));
    SceneObject& a = instantiate(e.scene(), TemplateRef{std::string(name)});
    EXPECT_TRUE(a.get_component<NavMeshAgent>() && a.get_component<game::EnemyController>() &&
                a.get_component<game::EnemyAnimator>() && a.get_component<game::Enemy_Master>() &&
                a.get_component_in_children<game::EnemyAudio>(true));
    auto* anim = a.get_component<Animator>();
    auto* dm = a.get_component<game::DamageManager>();
    ASSERT_TRUE(anim && dm);
    EXPECT_EQ(anim->graph.problem(), "");
    const AnimState* attack = anim->graph.state("Attack");
    ASSERT_TRUE(attack);
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].message, "Damage");
    EXPECT_GT(arg_number(attack->events[0].arg()), 0);
    EXPECT_LT(attack->events[0].time, attack->length);
    // One way to die: its own animation, or bodies that exist.
    EXPECT_NE(dm->withDeadAnimation, !dm->deadbody.empty());
    if (dm->withDeadAnimation) {
      EXPECT_TRUE(anim->graph.state("Dead"));
    }
    for (const TemplateRef& body : dm->deadbody)
      EXPECT_TRUE(Templates::instance().exists(body.name));
    e.scene().remove(a);
    e.step(1.0 / 60);
  }
}

}  // namespace

namespace {

// The worst slide of a planted foot (the leg's pivot height at rest below its hip)
// over a frame, as a share of the body's step, while the animal goes along +Z.
float worst_slide(SceneObject& a, const char* state, float speed, Engine& e, int& planted) {
  a.get_component<game::EnemyController>()->set_enabled(false);
  a.get_component<NavMeshAgent>()->set_enabled(false);
  a.get_component<Animator>()->set_bool(state, true);
  Gait& gait = *a.get_component<Gait>();
  gait.cullWhenUnseen = false;        // the test looks at the legs as a camera would
  std::map<SceneObject*, float> hip;  // each leg's pivot height at rest
  for (const GaitLimb& l : gait.limbs)
    if (SceneObject* leg = a.find_child(l.path)) hip[leg] = leg->transform().local_position().y;
  auto foot = [&](SceneObject* leg) {
    const Mat4 m = leg->transform().local_to_world();
    return Vec3(m * Vec4(0, -hip[leg], 0, 1));
  };
  std::vector<Vec3> last(gait.limbs.size());
  std::vector<bool> down(gait.limbs.size(), false);
  constexpr double kFrame = 1.0 / 60;
  const float body_step = speed * static_cast<float>(kFrame);
  float worst = 0;
  for (int f = 0; f < 60 * 8; ++f) {
    a.transform().set_position(a.transform().position() + Vec3(0, 0, body_step));
    e.step(kFrame);
    for (std::size_t i = 0; i < gait.limbs.size(); ++i) {
      SceneObject* leg = a.find_child(gait.limbs[i].path);
      if (!leg || !gait.limbs[i].foot) continue;
      const Vec3 at = foot(leg);
      const bool now = gait.planted(i);
      // From the second second on, once the gait has taken over from the idle.
      if (now && down[i] && f > 90) {
        worst = std::max(worst, glm::length(at - last[i]) / body_step);
        EXPECT_NEAR(at.y, 0, 0.01f) << "a foot down is on the ground";
        ++planted;
      }
      down[i] = now;
      last[i] = at;
    }
  }
  return worst;
}

// A limb left unposed while unseen must be one that only the drawing reads.
TEST(AnimalTemplates, GaitsLeaveUnseenOnlyLimbsWithNoCollidersUnderThem) {
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  Engine e;
  for (std::string_view name : game::animals::kAll) {
    SCOPED_TRACE(std::string(name));
    SceneObject& a = instantiate(e.scene(), TemplateRef{std::string(name)});
    const Gait& gait = *a.get_component<Gait>();
    EXPECT_TRUE(gait.cullWhenUnseen) << "an animal no camera shows poses no limbs";
    for (const GaitLimb& l : gait.limbs) {
      SceneObject* limb = a.find_child(l.path);
      ASSERT_TRUE(limb) << l.path;
      EXPECT_TRUE(limb->get_components_in_children<Collider>(true).empty()) << l.path;
    }
    e.scene().remove(a);
  }
}

TEST(AnimalTemplates, PlantedFeetKeepToTheGroundWalkingAndRunning) {
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  Engine e;
  for (std::string_view name : game::animals::kAll) {
    for (const auto& [state, speed] : {std::pair{"Walk", 0.5f}, std::pair{"Run", 4.0f}}) {
      SCOPED_TRACE(std::string(name) + " " + state);
      SceneObject& a = instantiate(e.scene(), TemplateRef{std::string(name)});
      ASSERT_TRUE(a.get_component<Gait>());
      int planted = 0;
      EXPECT_LT(worst_slide(a, state, speed, e, planted), 0.05f);
      EXPECT_GT(planted, 20) << "the feet come down";
      e.scene().remove(a);
      e.step(1.0 / 60);
    }
  }
}

}  // namespace
