#pragma once
// The clock the frame advances. Game time is scaled; unscaled time is not.

namespace engine {

struct Time {
  double time = 0;        // game time, seconds
  double delta_time = 0;  // this frame's game time step (the fixed step inside physics steps)
  double unscaled_time = 0;
  double unscaled_delta_time = 0;
  double fixed_delta_time = 0.02;  // physics step of game time
  double time_scale = 1;
  double time_since_scene_load = 0;
  long frame_count = 0;
  double fixed_accumulator = 0;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;
};

}  // namespace engine
