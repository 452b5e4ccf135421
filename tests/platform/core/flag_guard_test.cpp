/*
 * Exercises FlagGuard, which holds a bool at a value while the guard lives and puts it back
 * afterwards. The guards are locals of a reload routine, so ending the routine destroys them,
 * whether it finishes, is stopped or loses its component. The tests start that routine, step the
 * engine for some frames, cut the routine off in different ways and read the flags again. zoomBusy
 * is static and outlives a test, so each GunRig clears it. The last test uses guards alone,
 * without an engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/flag_guard.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class Inventory : public Component {
  ENGINE_COMPONENT(Inventory)
 public:
  bool canswitch = true;
};

class Gun : public Component {
  ENGINE_COMPONENT(Gun)
 public:
  static inline bool zoomBusy = false;
  bool isreloading = false;
  int reloads = 0;
  Ref<Inventory> inventory;

  // start_routine runs the body up to its first wait, so isreloading is already set when this
  // returns, and a second call gets an empty handle.
  RoutineHandle reload() {
    if (isreloading) return {};
    return start_routine(setreload(1.0));
  }
  Routine setreload(double length) {
    FlagGuard reloading(isreloading);
    FlagGuard zooming(zoomBusy);
    // The inventory is another component and may be removed during the wait, so this guard also
    // gets the owner and leaves the flag alone once the owner is gone.
    FlagGuard noSwitch(*inventory, inventory->canswitch, false);
    co_await wait_seconds(length);
    ++reloads;
  }
};

// A rig with a gun under it and an inventory beside it.
struct GunRig {
  // Must stay first: the references below are initialised from it in order of declaration.
  Engine e;
  Scene& s = e.scene();
  SceneObject& rig = s.create_object("Rig");
  SceneObject& gunObject = s.create_object("Gun", &rig);
  Inventory& inventory = s.create_object("Inventory").add_component<Inventory>();
  Gun& gun = gunObject.add_component<Gun>();
  GunRig() {
    gun.inventory = inventory;
    Gun::zoomBusy = false;
  }
  void run(double seconds) {
    // The added half rounds to the nearest frame: 1.1 s gives 66 frames even if the division lands
    // just below.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) e.step(kFrame);
  }
};

struct Busy : GunRig, ::testing::Test {};

TEST_F(Busy, FlagsAreSetWhileTheRoutineRunsAndPutBackWhenItFinishes) {
  gun.reload();
  EXPECT_TRUE(gun.isreloading && Gun::zoomBusy && !inventory.canswitch);
  run(1.1);
  EXPECT_EQ(gun.reloads, 1);
  EXPECT_FALSE(gun.isreloading || Gun::zoomBusy || !inventory.canswitch);
}

TEST(BusyFlags, ArePutBackHoweverTheRoutineIsCutOff) {
  struct Case {
    const char* how;
    std::function<void(GunRig&, RoutineHandle&)> cut;
    bool gunSurvives, inventorySurvives;
  };
  const std::vector<Case> cases = {
      {"stopped", [](GunRig&, RoutineHandle& h) { h.stop(); }, true, true},
      {"object off", [](GunRig& t, RoutineHandle&) { t.gunObject.set_active(false); }, true, true},
      {"parent off", [](GunRig& t, RoutineHandle&) { t.rig.set_active(false); }, true, true},
      {"all routines stopped", [](GunRig& t, RoutineHandle&) { t.gun.stop_all_routines(); }, true,
       true},
      {"component removed", [](GunRig& t, RoutineHandle&) { t.s.remove(t.gun); }, false, true},
      {"object removed", [](GunRig& t, RoutineHandle&) { t.s.remove(t.rig); }, false, true},
      {"scene reloaded", [](GunRig& t, RoutineHandle&) { t.e.request_reload(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GunRig t;
    // The rig's plain references dangle once their component is freed, while a Ref turns false.
    Ref<Gun> gun = t.gun;
    Ref<Inventory> inventory = t.inventory;
    RoutineHandle h = t.gun.reload();
    t.run(0.5);
    c.cut(t, h);
    t.e.step(kFrame);  // removals and reloads happen at the end of the frame
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(Gun::zoomBusy);
    ASSERT_EQ(static_cast<bool>(gun), c.gunSurvives);
    ASSERT_EQ(static_cast<bool>(inventory), c.inventorySurvives);
    if (gun) {
      EXPECT_FALSE(gun->isreloading);
    }
    if (inventory) {
      EXPECT_TRUE(inventory->canswitch);
    }
  }
}

TEST_F(Busy, AStoppedRoutinePutsItsFlagsBackAtOnce) {
  RoutineHandle h = gun.reload();
  h.stop();
  EXPECT_FALSE(gun.isreloading || Gun::zoomBusy || !inventory.canswitch);
}

TEST_F(Busy, AGunSwitchedOffMidReloadCanReloadAgainOnceBack) {
  gun.reload();
  run(0.5);
  gunObject.set_active(false);
  gunObject.set_active(true);
  EXPECT_FALSE(gun.isreloading);
  // reload() refuses while isreloading is set, so a running handle shows that switching off
  // cleared it.
  EXPECT_TRUE(gun.reload().running());
  run(1.1);
  EXPECT_EQ(gun.reloads, 1);
  EXPECT_FALSE(gun.isreloading);
}

TEST_F(Busy, AFlagOfAComponentRemovedFirstIsLeftAlone) {
  gun.reload();
  // Takes effect at the end of the first frame of run(), long before the one-second wait is over.
  s.remove(inventory);
  run(1.1);  // the guard goes without touching the freed inventory
  EXPECT_EQ(gun.reloads, 1);
  EXPECT_FALSE(gun.isreloading);
}

TEST(FlagGuardTest, CanBeMovedAndReleasedEarly) {
  bool flag = false;
  FlagGuard outer;
  {
    FlagGuard inner(flag);
    outer = std::move(inner);
  }
  EXPECT_TRUE(flag);  // the moved-from guard put nothing back
  outer.release();
  EXPECT_FALSE(flag);
  bool allowed = true;
  {
    FlagGuard off(allowed, false);
    EXPECT_FALSE(allowed);
  }
  EXPECT_TRUE(allowed);
}

}  // namespace
