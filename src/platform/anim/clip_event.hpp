#pragma once
// A named message sent to the animated object when its clip or state passes a
// set time (an animal's strike, a footstep).
#include <string>
#include <vector>

#include "platform/core/arg.hpp"

namespace engine {

class Fields;
class SceneObject;

struct ClipEvent {
  double time = 0;  // seconds from the clip's start
  std::string message;
  std::string argument;  // empty: none; a number is sent as a number

  void fields(Fields& f);
  Arg arg() const;
};

// Sends every event with a time in (from, to] to the object as a clip event
// (SceneObject::receive_clip_event); from < 0 includes 0.
void fire_clip_events(const std::vector<ClipEvent>& events, double from, double to,
                      SceneObject& object);

}  // namespace engine
