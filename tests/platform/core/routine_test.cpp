/*
 * Checks when routines and calls scheduled by name run, and what ends them. Waiter writes a line
 * with the frame number whenever one of its routines resumes or a named action is called, and the
 * tests step the engine at 60 frames a second and compare those lines. Its late update writes too,
 * which shows where in the frame a routine woke.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class Waiter : public Component {
  ENGINE_COMPONENT(Waiter)
 public:
  std::vector<std::string> seen;
  Routine seconds(double s) {
    seen.push_back("begin");
    co_await wait_seconds(s);
    seen.push_back("after " + std::to_string(time().frame_count));
  }
  Routine frames() {
    co_await next_frame();
    seen.push_back("next " + std::to_string(time().frame_count));
    co_await end_of_frame();
    seen.push_back("eof " + std::to_string(time().frame_count));
  }
  void Ping() { seen.push_back("ping " + std::to_string(time().frame_count)); }
  void Echo(float v) { seen.push_back("echo " + std::to_string(static_cast<int>(v))); }
  // Binds the names to the methods, so that invoke("Ping", ...) can find its target from a string.
  static void describe(ClassBuilder& b) { b.on("Ping", &Waiter::Ping).on("Echo", &Waiter::Echo); }
  void on_late_update() override { seen.push_back("late " + std::to_string(time().frame_count)); }
};

struct Routines : ::testing::Test {
  Engine e;
  Waiter& w = e.scene().create_object("W").add_component<Waiter>();
};

TEST_F(Routines, RunToFirstWaitAtOnceAndWakeOnTheRightFrame) {
  w.start_routine(w.seconds(1.5));
  EXPECT_EQ(w.seen, (std::vector<std::string>{"begin"}));
  // 1.5 s at 60 frames a second is 90 frames, so the routine resumes in frame 90.
  for (int i = 0; i < 90; ++i) e.step(kFrame);
  EXPECT_NE(std::find(w.seen.begin(), w.seen.end(), "after 90"), w.seen.end());
}

TEST_F(Routines, NextFrameWakesBeforeLateUpdateAndEndOfFrameAfterIt) {
  w.start_routine(w.frames());
  e.step(kFrame);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"next 1", "late 1", "eof 1"}));
}

TEST_F(Routines, StopHandleAndSwitchingOffEndRoutines) {
  RoutineHandle h = w.start_routine(w.seconds(0.1));
  h.stop();
  // This second routine is ended by the switch-off, and switching on again must not revive it. The
  // 30 frames below last 0.5 s, well past its wait.
  w.start_routine(w.seconds(0.1));
  w.object().set_active(false);
  w.object().set_active(true);
  for (int i = 0; i < 30; ++i) e.step(kFrame);
  EXPECT_EQ(
      std::count_if(w.seen.begin(), w.seen.end(), [](auto& s) { return s.rfind("after", 0) == 0; }),
      0);
  EXPECT_EQ(e.scene().scheduler().routine_count(), 0u);
}

TEST_F(Routines, RemovedObjectEndsItsRoutinesWithoutTouchingFreedMemory) {
  w.start_routine(w.seconds(0.1));
  // The object goes at the end of the first step, after which w dangles; only the scheduler may be
  // asked.
  e.scene().remove(w.object());
  for (int i = 0; i < 30; ++i) e.step(kFrame);
  EXPECT_EQ(e.scene().scheduler().routine_count(), 0u);
}

TEST_F(Routines, ScheduledCallsByNameDelayedRepeatingAndCancelled) {
  w.invoke("Ping", 0.5);
  w.invoke_repeating("Echo", 0.0, 0.25);
  for (int i = 0; i < 60; ++i) e.step(kFrame);
  EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), "ping 30"), 1);
  // Echo is scheduled without an argument and its float arrives as 0.
  EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), "echo 0"), 5);  // at 0, .25, .5, .75 and 1 s
  w.cancel_invoke("Echo");
  for (int i = 0; i < 60; ++i) e.step(kFrame);
  EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), "echo 0"), 5);
  EXPECT_FALSE(w.is_invoking());
}

TEST_F(Routines, InvokingAnUnknownActionLogsAnError) {
  Log::instance().set_echo(false);
  Log::instance().clear();
  w.invoke("Nope", 0.1);
  // No step is needed: invoke() itself looks the name up and logs. The log is shared, so it was
  // cleared to keep older lines from matching.
  EXPECT_TRUE(Log::instance().contains("Nope"));
}

}  // namespace
