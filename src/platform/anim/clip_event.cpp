/*
 * Describes messages tied to times in a clip and sends those whose time falls in a given range.
 */
#include "platform/anim/clip_event.hpp"

#include <charconv>

#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void ClipEvent::fields(Fields& f) { f("time", time)("message", message)("argument", argument); }

Arg ClipEvent::arg() const {
  if (argument.empty()) return {};
  double number = 0;
  const char* end = argument.data() + argument.size();
  auto [at, error] = std::from_chars(argument.data(), end, number);
  // The whole text must parse: "12" is sent as a number, "12kg" as text.
  if (error == std::errc() && at == end) return number;
  return argument;
}

void fire_clip_events(const std::vector<ClipEvent>& events, double from, double to,
                      SceneObject& object) {
  // Events go out in list order, not time order.
  for (const ClipEvent& e : events) {
    const bool after_from = from < 0 ? e.time >= 0 : e.time > from;
    if (after_from && e.time <= to) object.receive_clip_event(e.message, e.arg());
  }
}

}  // namespace engine
