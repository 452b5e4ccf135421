/*
 * Checks procedural leg motion that follows the distance a body travels. The tests choose a state
 * through the animator, move the body and step the engine, then read the gait's phase, its limb
 * angles and the transforms it wrote. The animator's state decides which swing and stride apply,
 * while movement alone advances the phase. Later tests cover what the gait may leave out, such as
 * settled or unseen legs, and compare its shortcuts with the full calculation bit by bit.
 */
#include "platform/anim/gait.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

namespace {

// Not exact in binary, so sums over many frames are compared with a tolerance.
constexpr double kFrame = 1.0 / 60;

// Has no transitions, so a state changes only when a test calls play. It needs a living Engine for
// the current scene.
AnimatorGraph states_only() {
  AnimatorGraph g;
  PathRefs none(Engine::current().scene());
  Codec<AnimatorGraph>::read(Json::parse(R"({"states": [
      {"name": "Idle", "length": 2, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
      {"name": "Run", "length": 1, "loop": true}, {"name": "Attack", "length": 1},
      {"name": "Dead", "length": 1}], "entry": "Idle"})"),
                             g, none);
  return g;
}

// A four-legged animal whose legs hang from hips at 0.8 m.
struct AnimalGait : ::testing::Test {
  Engine e;
  SceneObject& animal = e.scene().create_object("Animal");
  Animator& anim = animal.add_component<Animator>();
  Gait& gait = animal.add_component<Gait>();
  SceneObject* legs[2] = {&e.scene().create_object("LegFL"), &e.scene().create_object("LegFR")};

  void SetUp() override {
    anim.set_graph(states_only());
    // Metres travelled in one full cycle: 1.1 m of walking adds 1 to the phase.
    gait.walkStride = 1.1f;
    gait.runStride = 2.7f;
    for (SceneObject* leg : legs) {
      leg->set_parent(&animal, false);
      // Set after the parent, because the position is measured from the animal.
      leg->transform().set_local_position({0.2f, 0.8f, 0.5f});
    }
    // Offsets are shares of a cycle, so 0 and 0.5 put the two legs in opposition.
    gait.limbs = {{.path = "LegFL", .offset = 0, .walk = 20, .run = 32},
                  {.path = "LegFR", .offset = 0.5f, .walk = 20, .run = 32}};
  }
  // Moves the animal along +Z by speed each frame, as its agent would.
  void go(float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The body moves before the step, so the gait sees this frame's distance in the same frame.
      animal.transform().set_position(animal.transform().position() +
                                      Vec3(0, 0, speed * static_cast<float>(kFrame)));
      e.step(kFrame);
    }
  }
};

TEST_F(AnimalGait, PhaseFollowsTheDistanceTravelledOverTheStrideNotTheTime) {
  struct Case {
    const char* state;
    float speed;
    int frames;
    float stride;
  };
  for (const Case& c :
       {Case{"Walk", 0.5f, 120, 1.1f}, Case{"Walk", 0.5f, 7, 1.1f}, Case{"Run", 4, 120, 2.7f},
        Case{"Run", 4, 45, 2.7f}, Case{"Idle", 0.5f, 60, 1.1f}}) {
    SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.speed));
    e.step(kFrame);
    anim.play(c.state);
    // The phase carries over from case to case, so only its growth is compared.
    const double from = gait.phase();
    go(c.speed, c.frames);
    // Running at 4 m/s for 45 frames gives 3 m, and 3 / 2.7 is about 1.11 cycles. The phase
    // therefore counts whole cycles and does not wrap at 1. Idle is measured against the walking
    // stride.
    const double distance = c.speed * kFrame * c.frames;
    EXPECT_NEAR(gait.phase() - from, distance / c.stride, 1e-4);
  }
}

TEST_F(AnimalGait, AnAnimalAtRestOrDeadDoesNotStepAndAMoveFromOutsideIsNoStride) {
  anim.play("Walk");
  go(0, 300);
  EXPECT_EQ(gait.phase(), 0);
  EXPECT_NEAR(gait.angle(0), 0, 1e-4) << "legs at rest";
  // A jump of about 57 m in one frame would be some 51 walking strides if it were counted as
  // travel.
  animal.transform().set_position({40, 0, 40});  // a pool hands the copy out elsewhere
  e.step(kFrame);
  EXPECT_EQ(gait.phase(), 0);
  gait.limbs[0].dead = 30;
  anim.play("Dead");
  go(4, 60);
  EXPECT_EQ(gait.phase(), 0) << "the dead do not walk";
  EXPECT_NEAR(gait.angle(0), 30, 0.1f) << "the leg settles where it lies";
}

TEST_F(AnimalGait, ASettledLegIsNotRewrittenButAPoseSetFromOutsideIsPutBack) {
  gait.blend = 1000;  // the gaits change over at once, so the dead pose settles exactly
  gait.limbs[0].dead = 30;
  anim.play("Dead");
  go(0, 3);
  const Quat dead = legs[0]->transform().local_rotation();
  // Taken after the pose has settled, so changed_since reports only writes made during the frames
  // that follow.
  const std::uint64_t mark = Transform::last_change();
  // Steps the engine directly, because go sets the body's position even at speed 0.
  for (int i = 0; i < 5; ++i) e.step(kFrame);  // the body left where it lies
  EXPECT_FALSE(legs[0]->transform().changed_since(mark)) << "nothing below it is marked moved";
  // The gait has to notice that the leg no longer holds what it last wrote, though its own angle
  // has not changed.
  legs[0]->transform().set_local_rotation(Quat(1, 0, 0, 0));
  go(0, 1);
  EXPECT_EQ(legs[0]->transform().local_rotation(), dead);
}

// Unseen, the legs keep the pose they had, the stride goes on; once a drawing
// shows the animal, the next frame poses them as if they had never stopped.
TEST_F(AnimalGait, AGaitThatCullsPosesOnlyWhatTheLastDrawingShowed) {
  // The twin walks the same path with the same settings but without culling, so it shows the pose
  // the culled leg should come back to.
  SceneObject& twin = e.scene().create_object("Twin");
  Animator& twin_anim = twin.add_component<Animator>();
  twin_anim.set_graph(states_only());
  Gait& watched = twin.add_component<Gait>();
  watched.walkStride = gait.walkStride;
  // Both limbs are copied although the twin has just "LegFL"; that leg is the one compared.
  watched.limbs = gait.limbs;
  SceneObject& twin_leg = e.scene().create_object("LegFL");
  twin_leg.set_parent(&twin, false);
  twin_leg.transform().set_local_position({0.2f, 0.8f, 0.5f});
  gait.cullWhenUnseen = true;
  anim.play("Walk");
  twin_anim.play("Walk");
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      for (SceneObject* o : {&animal, &twin})
        o->transform().set_position(o->transform().position() + Vec3(0, 0, 0.02f));
      e.step(kFrame);
    }
  };
  // Twenty frames of 0.02 m are 0.4 m, about 0.36 of a cycle, so a leg that was being posed would
  // have left its rest pose.
  walk(20);
  EXPECT_EQ(legs[0]->transform().local_rotation(), Quat(1, 0, 0, 0)) << "never drawn";
  EXPECT_EQ(gait.phase(), watched.phase());
  e.scene().begin_drawing();
  // The mark names the drawing just begun. Beginning another one below without marking the leg
  // makes the animal unseen again.
  legs[0]->mark_seen(e.scene().last_drawing());  // a leg drawn shows its animal
  walk(1);
  EXPECT_EQ(legs[0]->transform().local_rotation(), twin_leg.transform().local_rotation());
  EXPECT_NE(legs[0]->transform().local_rotation(), Quat(1, 0, 0, 0));
  e.scene().begin_drawing();  // a drawing without it
  const Quat last = legs[0]->transform().local_rotation();
  walk(10);
  EXPECT_EQ(legs[0]->transform().local_rotation(), last);
}

TEST_F(AnimalGait, LegsSwingOppositeAboutTheirHipsWhichStayAttached) {
  anim.play("Walk");
  go(0.5f, 20);  // a quarter of a stride in: the front legs at their widest
  // 33 frames at 0.5 m/s make 0.275 m, exactly a quarter of the 1.1 m stride, where the swing
  // peaks.
  go(0.5f, 13);
  const float a = gait.angle(0), b = gait.angle(1);
  EXPECT_GT(std::abs(a), 5);
  EXPECT_NEAR(a, -b, 1e-3) << "left and right half a cycle apart";
  for (SceneObject* leg : legs) {
    EXPECT_EQ(leg->transform().local_position(), Vec3(0.2f, 0.8f, 0.5f));
    // A turn about the side axis leaves that axis where it was; a twist or sideways lean would
    // move it.
    const Vec3 side = leg->transform().local_rotation() * kRight;
    EXPECT_NEAR(glm::length(side - kRight), 0, 1e-4) << "swung fore and aft only";
    EXPECT_NEAR(glm::length(leg->transform().position() -
                            (animal.transform().position() + Vec3(0.2f, 0.8f, 0.5f))),
                0, 1e-4);
  }
}

// A foot 0.8 m below its hip swinging a degrees keeps pace at stride = 2 h sin(a) / duty.
TEST_F(AnimalGait, APlantedFootStaysWhereItCameDownAtAnySpeed) {
  struct Case {
    const char* state;
    float speed, swing;
  };
  for (const Case& c :
       {Case{"Walk", 0.5f, 20}, Case{"Walk", 1.5f, 20}, Case{"Run", 4, 32}, Case{"Run", 9, 32}}) {
    SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.speed));
    GaitLimb& leg = gait.limbs[0];
    leg.foot = true;
    leg.walk = leg.run = c.swing;
    const float s = std::sin(glm::radians(c.swing));
    // While the foot is down the body must cover just what the foot sweeps below the hip. At 20
    // degrees that is 1.6 * 0.342, about 0.55 m, and dividing by the share of the cycle spent on
    // the ground gives the whole stride.
    gait.walkStride = 2 * 0.8f * s / gait.walkDuty;
    gait.runStride = 2 * 0.8f * s / gait.runDuty;
    anim.play(c.state);
    // One second lets the blend from the previous case's gait fade out before anything is
    // measured.
    go(c.speed, 60);  // the gait takes over
    int down = 0;
    float highest = 0;
    // The foot is a point 0.8 m below the hip in the leg's own space, so this includes both the
    // swing and the hip's rise or fall.
    Vec3 last = legs[0]->transform().local_to_world() * Vec4(0, -0.8f, 0, 1);
    bool was = gait.planted(0);
    for (int i = 0; i < 120; ++i) {
      go(c.speed, 1);
      const Vec3 foot = legs[0]->transform().local_to_world() * Vec4(0, -0.8f, 0, 1);
      if (!gait.planted(0)) highest = std::max(highest, foot.y);
      const Vec3 hip = legs[0]->transform().local_position() - Vec3(0.2f, 0.8f, 0.5f);
      EXPECT_EQ(Vec2(hip.x, hip.z), Vec2(0)) << "the hip only rises and sinks";
      // A leaning leg reaches less far down, so the hip sinks by up to 0.8 * (1 - cos a): about
      // 0.048 m at 20 degrees and 0.12 m at 32.
      EXPECT_GE(hip.y, 0.8f * (std::cos(glm::radians(c.swing)) - 1) - 1e-4f);
      EXPECT_LE(hip.y, gait.footLift * 0.8f + 1e-4f);
      // Both this frame and the last must be planted, since a frame in which the foot lands or
      // lifts contains part of a swing.
      if (was && gait.planted(0)) {
        ++down;
        // The slip allowed is 3 % of the body's travel in one frame, about 2 mm at 4 m/s.
        EXPECT_NEAR(foot.z, last.z, 0.03f * c.speed * kFrame);
        EXPECT_NEAR(foot.y, 0, 1e-4) << "on the ground: the hip sinks as the leg leans";
      }
      was = gait.planted(0);
      last = foot;
    }
    // Without this the case would pass even if the foot were never reported as planted.
    EXPECT_GT(down, 10);
    EXPECT_GT(highest, 0.05f) << "lifted as it swings forward";
  }
}

TEST_F(AnimalGait, TheAttackLungesByTheClipsTime) {
  gait.limbs[0].attack = -30;
  anim.play("Attack");
  // The body stands still, so the lunge can come only from the clip's time, and the phase stays at
  // 0.
  for (int i = 0; i < 30; ++i) e.step(kFrame);  // half the clip
  EXPECT_LT(gait.angle(0), -20);
  EXPECT_EQ(gait.phase(), 0);
}

// Two like animals side by side, one working out every gait in full every frame:
// through weights faded to subnormals, standing, settings changed while it stands,
// frames with no time, the attack and death, their poses stay the same to the bit.
TEST(AnimalGaitShortcuts, LeaveEveryPoseTheSameToTheBit) {
  Engine e;
  struct Twin {
    SceneObject* body;
    Animator* anim;
    Gait* gait;
    std::vector<SceneObject*> limbs;
  };
  auto make = [&](const char* name, bool shortcuts) {
    Twin t;
    t.body = &e.scene().create_object(name);
    t.anim = &t.body->add_component<Animator>();
    t.anim->set_graph(states_only());
    t.gait = &t.body->add_component<Gait>();
    // The one setting in which the two animals differ; everything else must be kept the same for
    // the comparison to mean anything.
    t.gait->shortcuts = shortcuts;
    t.gait->limbs = {
        {.path = "LegF", .offset = 0, .walk = 20, .run = 32, .dead = 30, .foot = true},
        {.path = "LegB", .offset = 0.5f, .walk = 18, .run = 30, .attack = 12, .foot = true},
        {.path = "Neck",
         .offset = 0.25f,
         .walk = 3,
         .run = 6,
         .attack = -30,
         .idle = 2,
         .dead = -40,
         .twice = true},
        {.path = "Tail", .offset = 0.5f, .walk = 8, .run = 14, .idle = 10}};
    for (const GaitLimb& l : t.gait->limbs) {
      // Named after the limb's path and hung below its own body, so both animals can use the same
      // names.
      SceneObject& c = e.scene().create_object(l.path);
      c.set_parent(t.body, false);
      c.transform().set_local_position({0.2f, l.foot ? 0.8f : 1.2f, 0.5f});
      t.limbs.push_back(&c);
    }
    return t;
  };
  Twin twins[2] = {make("Quick", true), make("Full", false)};
  struct Segment {
    const char* state;
    float speed;
    int frames;
  };
  // The short idle then the long attack fade two gaits at once, one far below the other.
  int frame = 0, n = 0;
  for (const Segment& seg :
       {Segment{"Walk", 0.5f, 1200}, Segment{"Run", 4, 1200}, Segment{"Idle", 0, 1200},
        Segment{"Walk", 0, 300}, Segment{"Run", 0, 300}, Segment{"Walk", 1.5f, 600},
        Segment{"Idle", 0, 131}, Segment{"Attack", 0, 900}, Segment{"Dead", 0, 1200}}) {
    SCOPED_TRACE(seg.state);
    for (Twin& t : twins) t.anim->play(seg.state);
    // Counts the segments, so that the settings below take a new value each time: walkDuty is 0.51
    // in the first and 0.52 in the second.
    ++n;
    for (int i = 0; i < seg.frames; ++i, ++frame) {
      for (Twin& t : twins) {  // changed one by one while it may stand: nothing kept goes stale
        // The changes come ten frames apart, so a stale value can be traced to one setting. The
        // 131-frame segment ends before the first of them.
        if (i == 150) t.gait->walkDuty = 0.5f + 0.01f * n;
        if (i == 160) t.gait->runDuty = 0.3f + 0.01f * n;
        if (i == 170) t.gait->footLift = 0.1f + 0.01f * n;
        if (i == 180) t.gait->limbs[0].walk = 20.0f + n;
        if (i == 190) t.gait->limbs[0].run = 30.0f + n;
        if (i == 200) t.gait->limbs[1].offset = 0.5f + 0.01f * n;
      }
      for (Twin& t : twins)
        t.body->transform().set_position(t.body->transform().position() +
                                         Vec3(0, 0, seg.speed * static_cast<float>(kFrame)));
      // The frame count runs on across segments, so the irregular frames fall at different points
      // of each. Every 97th has no time, though the body still moves, and every 7th of the others
      // lasts twice as long.
      e.step(frame % 97 == 0 ? 0 : (frame % 7 == 0 ? 2 * kFrame : kFrame));
      for (std::size_t l = 0; l < twins[0].limbs.size(); ++l) {
        const Transform& a = twins[0].limbs[l]->transform();
        const Transform& b = twins[1].limbs[l]->transform();
        const float angles[2] = {twins[0].gait->angle(l), twins[1].gait->angle(l)};
        // Comparing bytes also tells 0 from -0, which == would call equal. The assertion ends the
        // test at the first difference, since later frames would most likely repeat it.
        ASSERT_EQ(std::memcmp(&a.local_rotation(), &b.local_rotation(), sizeof(Quat)), 0)
            << "limb " << l << " frame " << i;
        ASSERT_EQ(std::memcmp(&a.local_position(), &b.local_position(), sizeof(Vec3)), 0)
            << "limb " << l << " frame " << i;
        ASSERT_EQ(std::memcmp(&angles[0], &angles[1], sizeof(float)), 0)
            << "limb " << l << " frame " << i;
      }
    }
  }
}

}  // namespace
