#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"
#include "recorder.hpp"

using namespace engine;
using testing_support::journal;
using testing_support::Recorder;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Lifecycle : ::testing::Test {
  Engine e;
  void SetUp() override { journal().clear(); }
  Recorder& add(SceneObject& o, const std::string& label) {
    return o.add_component<Recorder>(label);
  }
};

TEST_F(Lifecycle, CreatedAndEnabledAtOnceThenStartBeforeFirstUpdateThenLate) {
  auto& o = e.scene().create_object("A");
  add(o, "a");
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:created", "a:enable"}));
  journal().clear();
  e.time().fixed_delta_time = 1.0;  // no physics step in this frame
  e.step(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
}

// Renewed objects are met where objects made now would be: in the stages, the
// searches and their parent's children; the others keep their order.
TEST_F(Lifecycle, RenewingTakesObjectsAndWhatIsUnderThemToTheEndOfTheCreationOrder) {
  Scene& s = e.scene();
  SceneObject& parent = s.create_object("Parent");
  SceneObject& a = s.create_object("A", &parent);
  SceneObject& a1 = s.create_object("A1", &a);
  SceneObject& b = s.create_object("B", &parent);
  SceneObject& c = s.create_object("C");
  for (SceneObject* o : {&a, &a1, &b, &c}) {
    o->set_tag("Enemy");
    add(*o, o->name());
  }
  e.step(kFrame);
  auto owners = [&] {
    std::vector<SceneObject*> out;
    for (Recorder* r : s.find_components<Recorder>(true)) out.push_back(&r->object());
    return out;
  };
  EXPECT_EQ(owners(), (std::vector<SceneObject*>{&a, &a1, &b, &c}));  // a search kept since
  s.renew({&a});
  EXPECT_EQ(owners(), (std::vector<SceneObject*>{&b, &c, &a, &a1}));
  journal().clear();
  e.time().fixed_delta_time = 1.0;
  e.step(kFrame);
  std::vector<std::string> updates;
  for (const std::string& j : journal())
    if (j.ends_with(":update")) updates.push_back(j.substr(0, j.find(':')));
  EXPECT_EQ(updates, (std::vector<std::string>{"B", "C", "A", "A1"}));
  EXPECT_EQ(s.find_all_with_tag("Enemy"), (std::vector<SceneObject*>{&b, &c, &a, &a1}));
  EXPECT_EQ(parent.children(), (std::vector<SceneObject*>{&b, &a}));
  EXPECT_EQ(s.roots(), (std::vector<SceneObject*>{&parent, &c}));
}

TEST_F(Lifecycle, PhysicsStepsAtTheFixedStepBeforeUpdate) {
  add(e.scene().create_object("A"), "a");
  e.time().fixed_delta_time = 0.02;
  journal().clear();
  e.step(0.05);  // 2.5 fixed steps: two now, the half carries over
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"a:start", "a:physics", "a:physics", "a:update", "a:late"}));
  journal().clear();
  e.step(0.01);  // 0.5 + 0.5 = one step
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:physics"), 1);
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderAndLateUpdatesAfterAllUpdates) {
  add(e.scene().create_object("A"), "a");
  add(e.scene().create_object("B"), "b");
  e.time().fixed_delta_time = 1.0;
  e.step(kFrame);
  journal().clear();
  e.step(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, SwitchingOffDisablesChildrenAndSwitchingOnEnablesThem) {
  auto& parent = e.scene().create_object("P");
  auto& child = e.scene().create_object("C", &parent);
  add(parent, "p");
  add(child, "c");
  journal().clear();
  parent.set_active(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:disable", "c:disable"}));
  EXPECT_FALSE(child.active_in_hierarchy());
  EXPECT_TRUE(child.active_self());
  journal().clear();
  parent.set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(Lifecycle, AnObjectCreatedInactiveIsCreatedWhenFirstSwitchedOn) {
  auto& o = e.scene().create_object("A");
  o.set_active(false);
  add(o, "a");
  EXPECT_TRUE(journal().empty());
  e.step(kFrame);
  EXPECT_TRUE(journal().empty());  // no start, no update while off
  o.set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:created", "a:enable"}));
}

TEST_F(Lifecycle, RemovalHappensAtTheEndOfTheFrameChildrenFirstAndHandlesGoAbsent) {
  auto& parent = e.scene().create_object("P");
  auto& child = e.scene().create_object("C", &parent);
  add(parent, "p");
  add(child, "c");
  ObjectRef parent_ref(parent), child_ref(child);
  Ref<Recorder> comp_ref(child.get_component<Recorder>());
  e.step(kFrame);
  journal().clear();
  e.scene().remove(parent);
  EXPECT_TRUE(parent_ref);  // still there until the frame ends
  e.step(kFrame);
  const std::vector<std::string> tail(journal().end() - 4, journal().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"c:disable", "c:removed", "p:disable", "p:removed"}));
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(comp_ref);
  EXPECT_EQ(e.scene().find("P"), nullptr);
}

TEST_F(Lifecycle, DelayedRemovalWaitsForGameTime) {
  auto& o = e.scene().create_object("A");
  ObjectRef ref(o);
  e.scene().remove(o, 1.0);
  for (int i = 0; i < 59; ++i) e.step(kFrame);
  EXPECT_TRUE(ref);
  e.step(kFrame);
  EXPECT_FALSE(ref);
}

// An object with a timed removal pending may go earlier, on its own or with its
// parent; the pending entry must not outlive it. No handle to the child is kept:
// one would keep its memory, and hide a read of it from the sanitizer.
TEST_F(Lifecycle, RemovalBeforeATimedRemovalIsDueTakesTheObjectOnce) {
  for (const bool via_parent : {false, true}) {
    SCOPED_TRACE(via_parent ? "parent removed" : "object removed");
    auto& parent = e.scene().create_object("P");
    auto& child = e.scene().create_object("C", &parent);
    add(child, "c");
    ObjectRef parent_ref(parent);
    e.scene().remove(child, 0.5);
    e.step(kFrame);
    journal().clear();
    e.scene().remove(via_parent ? parent : child);
    e.step(kFrame);
    EXPECT_EQ(e.scene().find("P/C"), nullptr);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c:removed"), 1);
    for (int i = 0; i < 60; ++i) e.step(kFrame);  // past the timed removal
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c:removed"), 1);
    EXPECT_EQ(bool(parent_ref), !via_parent);
    if (parent_ref) e.scene().remove(*parent_ref);
    e.step(kFrame);
  }
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButKeepsItsObject) {
  auto& o = e.scene().create_object("A");
  auto& r = add(o, "a");
  e.step(kFrame);
  r.set_enabled(false);
  journal().clear();
  e.step(kFrame);
  EXPECT_TRUE(journal().empty());
  r.set_enabled(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:enable"}));
}

// Runs its action in its update, between the recorders made before and after it.
class Switcher : public Component {
  ENGINE_COMPONENT(Switcher)
 public:
  std::function<void()> action;
  void on_update() override {
    if (action) action();
  }
};

// What a component does to another during a pass reaches the rest of that
// pass: one switched off later in the order is not called, one switched on
// later is, one switched on earlier waits for the next stage.
TEST_F(Lifecycle, ChangesDuringAPassReachTheRestOfThatPass) {
  struct Case {
    const char* what;
    bool a_off, c_off;
    std::function<void(Scene&, Recorder&, Recorder&, Recorder&)> change;
    std::vector<std::string> seen;
  };
  using R = Recorder;
  const Case cases[] = {
      {"later one disabled",
       false,
       false,
       [](Scene&, R&, R& b, R&) { b.set_enabled(false); },
       {"a:update", "c:update", "a:late", "c:late"}},
      {"later one enabled",
       false,
       true,
       [](Scene&, R&, R&, R& c) { c.set_enabled(true); },
       {"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}},
      {"earlier one enabled",
       true,
       false,
       [](Scene&, R& a, R&, R&) { a.set_enabled(true); },
       {"b:update", "c:update", "a:late", "b:late", "c:late"}},
      {"earlier one disabled",
       false,
       false,
       [](Scene&, R& a, R&, R&) { a.set_enabled(false); },
       {"a:update", "b:update", "c:update", "b:late", "c:late"}},
      {"later one removed",
       false,
       false,
       [](Scene& s, R&, R& b, R&) { s.remove(b); },
       {"a:update", "c:update", "a:late", "c:late"}},
      {"later object switched off",
       false,
       false,
       [](Scene&, R&, R& b, R&) { b.object().set_active(false); },
       {"a:update", "c:update", "a:late", "c:late"}},
      {"one added",
       false,
       false,
       [](Scene& s, R&, R&, R&) { s.create_object("N").add_component<Recorder>("n"); },
       {"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}},
  };
  e.time().fixed_delta_time = 1.0;  // no physics step in these frames
  Scene& s = e.scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    R& ra = add(s.create_object("A"), "a");
    auto& sw = s.create_object("S").add_component<Switcher>();
    R& rb = add(s.create_object("B"), "b");
    R& rc = add(s.create_object("C"), "c");
    e.step(kFrame);
    ra.set_enabled(!c.a_off);
    rc.set_enabled(!c.c_off);
    sw.action = [&] {
      c.change(s, ra, rb, rc);
      sw.action = nullptr;
    };
    journal().clear();
    e.step(kFrame);
    std::vector<std::string> passes;
    for (const std::string& line : journal())
      if (line.ends_with(":update") || line.ends_with(":late")) passes.push_back(line);
    EXPECT_EQ(passes, c.seen);
    for (auto& o : s.objects()) s.remove(*o);
    e.step(kFrame);
  }
}

TEST(Time, ScalesGameTimeButNotUnscaledTimeAndCapsLongFrames) {
  Engine e;
  e.time().time_scale = 0.5;
  e.step(0.1);
  EXPECT_DOUBLE_EQ(e.time().delta_time, 0.05);
  EXPECT_DOUBLE_EQ(e.time().unscaled_time, 0.1);
  e.step(5.0);
  EXPECT_NEAR(e.time().unscaled_delta_time, 1.0 / 3.0, 1e-12);
  EXPECT_EQ(e.time().frame_count, 2);
  e.reset_scene();
  EXPECT_EQ(e.time().time_since_scene_load, 0);
}

}  // namespace

namespace {

// A class that inherits its update from a base between it and Component.
class UpdatesOnly : public Component {
  ENGINE_COMPONENT(UpdatesOnly)
 public:
  void on_update() override { journal().push_back("base:update"); }
};
class Inherits : public UpdatesOnly {
  ENGINE_COMPONENT(Inherits)
};
// Starts other objects' components by switching their objects on.
class Waker : public Recorder {
  ENGINE_COMPONENT(Waker)
 public:
  using Recorder::Recorder;
  std::vector<SceneObject*> wake;
  void on_start() override {
    Recorder::on_start();
    for (SceneObject* o : wake) o->set_active(true);
  }
};

TEST_F(Lifecycle, EachStageReachesTheClassesThatHaveItEvenThroughABase) {
  auto& o = e.scene().create_object("A");
  o.add_component<Inherits>();
  add(o, "a");
  e.time().fixed_delta_time = 1.0;
  e.step(kFrame);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:created", "a:enable", "a:start", "base:update",
                                                 "a:update", "a:late"}));
  EXPECT_EQ(class_info<Inherits>().phases, unsigned(kUpdate));
}

// As a walk over every component in creation order: a start that switches on a
// later component starts it in the same pass, an earlier one waits a frame.
TEST_F(Lifecycle, AStartThatSwitchesOthersOnKeepsCreationOrder) {
  auto& early = e.scene().create_object("Early");
  early.set_active(false);
  add(early, "early");
  auto& waker = e.scene().create_object("Waker").add_component<Waker>("waker");
  auto& late = e.scene().create_object("Late");
  late.set_active(false);
  add(late, "late");
  waker.wake = {&late, &early};
  e.time().fixed_delta_time = 1.0;
  journal().clear();
  e.step(kFrame);
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"waker:start", "late:created", "late:enable", "early:created",
                                      "early:enable", "late:start", "waker:update", "late:update",
                                      "waker:late", "late:late"}));
  journal().clear();
  e.step(kFrame);
  EXPECT_EQ(journal().front(), "early:start");
}

// Removals found from where the last one was: any order leaves exactly the others updating.
TEST_F(Lifecycle, RemovalsInAnyOrderLeaveEveryOtherComponentUpdatingInOrder) {
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {4, 2, 0}, {3, 0, 4, 1}, {2}};
  e.time().fixed_delta_time = 1.0;
  for (const auto& order : orders) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 5; ++i) {
      objects.push_back(&e.scene().create_object("O"));
      add(*objects.back(), std::to_string(i));
    }
    e.step(kFrame);
    for (int i : order) {
      e.scene().remove(*objects[i]);
      e.step(kFrame);
    }
    journal().clear();
    e.step(kFrame);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
      if (std::find(order.begin(), order.end(), i) != order.end()) continue;
      expected.push_back(std::to_string(i) + ":update");
      e.scene().remove(*objects[i]);  // after this frame, for the next case
    }
    std::erase_if(journal(), [](const std::string& s) { return !s.ends_with(":update"); });
    EXPECT_EQ(journal(), expected) << "removed " << ::testing::PrintToString(order);
    e.step(kFrame);
  }
}

}  // namespace
