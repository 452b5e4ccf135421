/*
 * Compares a delay line, which hands each value to a callback after a fixed wait, with starting
 * one routine per value that waits as long. Both write into strings with a bar at the end of each
 * frame, so equal strings mean the same values on the same frames. The other tests count the
 * routines behind the line and switch its owner off at awkward moments.
 */
#include "platform/core/delay_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

class Asker : public Component {
  ENGINE_COMPONENT(Asker)
 public:
  std::string by_line, by_routine;  // the values that came out, frame by frame
  int off_at = -1;                  // a value that switches the object off as it comes out
  DelayLine<int> line{0.5, [this](const int& v) {
                        by_line += std::to_string(v) + " ";
                        if (v == off_at) object().set_active(false);
                      }};
  Routine routine(int v) {
    co_await wait_seconds(0.5);
    by_routine += std::to_string(v) + " ";
  }
  void end_frame() {
    by_line += "|";
    by_routine += "|";
  }
};

struct DelayLines : ::testing::Test {
  Engine e;
  Asker& a = e.scene().create_object("A").add_component<Asker>();
  // The bar goes in after the engine's step, so whatever stands before it came out during that
  // frame.
  void step(double dt = kFrame) {
    e.step(dt);
    a.end_frame();
  }
};

TEST_F(DelayLines, ValuesComeOutOnTheFrameARoutineWaitingAsLongWouldWakeInTheOrderAsked) {
  // Uneven frames: a long one brings several out at once, short ones none.
  const double frames[] = {0.1, 0.3, 0.02, 0.02, 0.05, 0.2, 0.01, 0.01, 0.3, 0.3, 0.3};
  int v = 0;
  for (double dt : frames) {
    ++v;
    a.line.push(a, v);
    a.start_routine(a.routine(v));
    step(dt);
  }
  EXPECT_EQ(a.by_line, a.by_routine);
  EXPECT_EQ(a.by_line, "|||||1 2 |||3 4 5 6 |7 8 9 |10 |");
}

TEST_F(DelayLines, OneRoutineDrainsARequestEveryFrameAndEndsWhenTheLineIsEmpty) {
  for (int i = 0; i < 60; ++i) {
    a.line.push(a, i);
    step();
  }
  EXPECT_EQ(e.scene().scheduler().routine_count(), 1u);
  // After 60 frames the values pushed up to half a second ago, 0 to 30, are out, which leaves 31
  // to 59.
  EXPECT_EQ(a.line.pending(), 29u);  // the last half second's
  for (int i = 0; i < 28; ++i) step();
  EXPECT_EQ(a.line.pending(), 1u);
  step();
  EXPECT_EQ(a.line.pending(), 0u);
  EXPECT_EQ(e.scene().scheduler().routine_count(), 0u);
}

TEST_F(DelayLines, SwitchingTheOwnerOffDropsWhatWaitsAsItWouldARoutine) {
  a.line.push(a, 1);
  a.object().set_active(false);
  a.line.push(a, 2);  // a switched-off object keeps nothing
  EXPECT_EQ(a.line.pending(), 0u);
  a.object().set_active(true);
  a.line.push(a, 3);
  for (int i = 0; i < 31; ++i) step();
  EXPECT_EQ(a.by_line.find_first_not_of('|'), a.by_line.find('3'));
  EXPECT_EQ(a.by_line.find('1'), std::string::npos);
  EXPECT_EQ(a.by_line.find('2'), std::string::npos);
}

// Both values fall due on the same frame, so the callback for 1 has to stop 2 from following it.
TEST_F(DelayLines, AValueThatSwitchesTheOwnerOffEndsTheRestOfItsFrame) {
  a.off_at = 1;
  a.line.push(a, 1);
  a.line.push(a, 2);
  for (int i = 0; i < 31; ++i) step();
  EXPECT_EQ(a.by_line.find('2'), std::string::npos);
  EXPECT_EQ(a.line.pending(), 0u);
}

}  // namespace
