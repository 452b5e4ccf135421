/*
 * Queues scripted input and plays it into the input service one stage at a time. Calls made
 * between stages land in three queues: actions for virtual buttons and axes, device events, and
 * timed releases. apply() then drains them in a fixed order: releases that are due, new actions,
 * new device events. Calls of different kinds therefore do not keep their relative order within a
 * stage.
 */
#include "platform/input/scripted_input.hpp"

#include <algorithm>

#include "platform/input/input.hpp"

namespace engine {

namespace {
// A press lasting frames frames: on at the next input stage, off frames stages later.
constexpr int at_least_one(int frames) { return std::max(frames, 1); }
}  // namespace

// The press and its release are queued together. An earlier release still pending is not cancelled
// by pressing again; it goes out at its own time.
void ScriptedInput::press_button(const std::string& name, int frames) {
  actions_.push_back([name](Input& in) { in.set_virtual_button(name, true); });
  timed_.push_back(
      {at_least_one(frames), [name](Input& in) { in.set_virtual_button(name, false); }});
}

// Queues no release, so idle() can be true while the button is still held.
void ScriptedInput::hold_button(const std::string& name) {
  actions_.push_back([name](Input& in) { in.set_virtual_button(name, true); });
}

void ScriptedInput::release_button(const std::string& name) {
  actions_.push_back([name](Input& in) { in.set_virtual_button(name, false); });
}

void ScriptedInput::press_key(KeyCode key, int frames) {
  feed(KeyEvent{key, true});
  timed_.push_back({at_least_one(frames), [key](Input& in) { in.feed(KeyEvent{key, false}); }});
}

void ScriptedInput::hold_key(KeyCode key) { feed(KeyEvent{key, true}); }
void ScriptedInput::release_key(KeyCode key) { feed(KeyEvent{key, false}); }

void ScriptedInput::press_mouse(int button, int frames) {
  feed(MouseButtonEvent{button, true});
  timed_.push_back({at_least_one(frames), [button](Input& in) {
                      in.feed(MouseButtonEvent{button, false});
                    }});
}

void ScriptedInput::set_axis(const std::string& name, float value, int frames) {
  actions_.push_back([name, value](Input& in) { in.set_virtual_axis(name, value); });
  timed_.push_back({at_least_one(frames), [name](Input& in) { in.clear_virtual_axis(name); }});
}

void ScriptedInput::clear_axis(const std::string& name) {
  actions_.push_back([name](Input& in) { in.clear_virtual_axis(name); });
}

// The position is remembered so that later move_mouse events report it; the motion sent is zero.
void ScriptedInput::move_pointer(Vec2 position) {
  pointer_ = position;
  feed(MouseMoveEvent{position, Vec2(0)});
}

void ScriptedInput::move_mouse(Vec2 delta) { feed(MouseMoveEvent{pointer_, delta}); }

void ScriptedInput::scroll(float notches) { feed(MouseWheelEvent{Vec2(0, notches)}); }

// The move is queued before the press, so the button goes down at the new position.
void ScriptedInput::click(Vec2 position) {
  move_pointer(position);
  press_mouse(0, 1);
}

// The release carries the same touch_id, so taps that overlap need different ids.
void ScriptedInput::tap(Vec2 position, int frames, int touch_id) {
  feed(TouchEvent{touch_id, TouchPhase::Began, position});
  timed_.push_back({at_least_one(frames), [=](Input& in) {
                      in.feed(TouchEvent{touch_id, TouchPhase::Ended, position});
                    }});
}

bool ScriptedInput::idle() const { return due_.empty() && actions_.empty() && timed_.empty(); }

void ScriptedInput::apply(Input& input) {
  // Releases that fall due now go out before this stage's new presses.
  std::vector<std::function<void(Input&)>> releases;
  // With frames 1 the count goes to 0 at the stage of the press and to -1 at the next, which
  // releases it.
  for (auto& t : timed_)
    if (--t.frames_left < 0) releases.push_back(std::move(t.release));
  std::erase_if(timed_, [](const Timed& t) { return t.frames_left < 0; });
  for (auto& r : releases) r(input);
  // Emptying the queue before running it leaves anything the callbacks add for the next stage.
  for (auto& a : std::exchange(actions_, {})) a(input);
  for (auto& e : std::exchange(due_, {})) input.feed(e);
}

}  // namespace engine
