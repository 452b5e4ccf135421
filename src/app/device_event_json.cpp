/*
 * Turns device events into JSON objects and back. One key, such as "key" or "touch", tells the
 * kind of event, and the rest hold its values, so writer and reader must agree on every key.
 * Reading errors leave as std::runtime_error, whether they come from the JSON library, a field
 * check or an unknown name.
 */
#include "app/device_event_json.hpp"

#include <stdexcept>

#include "platform/data/fields.hpp"

namespace app {

using nlohmann::json;
using namespace engine;

namespace {

json vec(Vec2 v) { return json::array({v.x, v.y}); }
float real(const json& j) { return checked_number<float>(j); }
int whole(const json& j) { return checked_number<int>(j); }
// A missing element makes at() throw, which event_from_json reports as a bad event; elements after
// the second are ignored.
Vec2 vec(const json& j) { return {real(j.at(0)), real(j.at(1))}; }

// Looks a name up with the given function. An unknown one throws a plain runtime_error, which
// passes the catch clauses of event_from_json and keeps its own message.
template <class E>
E named(const json& j, std::optional<E> (*from)(std::string_view)) {
  const std::string name = j.get<std::string>();
  auto v = from(name);
  if (!v) throw std::runtime_error("unknown name '" + name + "'");
  return *v;
}

}  // namespace

json event_to_json(const DeviceEvent& event) {
  // std::visit needs an overload for every kind of event, so a new kind does not compile until it
  // is added here. The reader has no such check and must be extended by hand.
  struct Visit {
    json operator()(const KeyEvent& e) const {
      return {{"key", std::string(key_name(e.key))}, {"down", e.down}};
    }
    json operator()(const MouseMoveEvent& e) const {
      // A move to (10, 20) by (1, -2) becomes {"pointer": [10, 20], "delta": [1, -2]}.
      return {{"pointer", vec(e.position)}, {"delta", vec(e.delta)}};
    }
    json operator()(const MouseButtonEvent& e) const {
      return {{"mouse", e.button}, {"down", e.down}};
    }
    json operator()(const MouseWheelEvent& e) const { return {{"wheel", vec(e.delta)}}; }
    json operator()(const PadButtonEvent& e) const {
      return {{"pad", std::string(pad_button_name(e.button))}, {"down", e.down}};
    }
    json operator()(const PadAxisEvent& e) const {
      return {{"pad_axis", std::string(pad_axis_name(e.axis))}, {"value", e.value}};
    }
    json operator()(const TouchEvent& e) const {
      // The phase is written as its number, so reordering TouchPhase would change the meaning of
      // sessions already recorded.
      return {{"touch", e.id}, {"phase", static_cast<int>(e.phase)}, {"at", vec(e.position)}};
    }
    json operator()(const TouchControlEvent& e) const {
      return {{"control", e.control}, {"held", e.held}, {"value", e.value}};
    }
  };
  return std::visit(Visit{}, event);
}

DeviceEvent event_from_json(const json& j) {
  try {
    // The first key found decides the kind. No event written above carries two of these keys, and
    // contains() is false for anything but an object, which therefore ends at the last throw.
    if (j.contains("key"))
      return KeyEvent{named<KeyCode>(j["key"], key_from_name), j.at("down").get<bool>()};
    if (j.contains("pointer")) return MouseMoveEvent{vec(j["pointer"]), vec(j.at("delta"))};
    if (j.contains("mouse")) return MouseButtonEvent{whole(j["mouse"]), j.at("down").get<bool>()};
    if (j.contains("wheel")) return MouseWheelEvent{vec(j["wheel"])};
    if (j.contains("pad"))
      return PadButtonEvent{named<PadButton>(j["pad"], pad_button_from_name),
                            j.at("down").get<bool>()};
    if (j.contains("pad_axis"))
      return PadAxisEvent{named<PadAxis>(j["pad_axis"], pad_axis_from_name), real(j.at("value"))};
    if (j.contains("touch")) {
      const int phase = whole(j.at("phase"));
      // Checked before the cast so that no number outside the enum gets through; this relies on
      // Canceled being the last phase.
      if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled))
        throw std::runtime_error("bad touch phase");
      return TouchEvent{whole(j["touch"]), static_cast<TouchPhase>(phase), vec(j.at("at"))};
    }
    if (j.contains("control"))
      return TouchControlEvent{j["control"].get<std::string>(), j.at("held").get<bool>(),
                               real(j.at("value"))};
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("bad input event: ") + e.what());
  } catch (const FieldError& e) {
    throw std::runtime_error(std::string("bad input event: ") + e.what());
  }
  throw std::runtime_error("not an input event: " + j.dump());
}

}  // namespace app
