/*
 * Turns the JSON form of an input map into bindings and back, and edits a map in place. Reading
 * works from the outside in: from_json walks the buttons and axes, and hands each binding to a
 * parser that picks its kind by the keys present. Errors travel the other way: a helper throws
 * with just the key at fault, within puts the enclosing place in front, and load adds the file.
 * Each edit renews the map's revision, which tells a reader holding resolved bindings to resolve
 * them again.
 */
#include "platform/input/input_map.hpp"

#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"

namespace engine {

using nlohmann::json;

// Like the other factories, sets only the kind and its own field. Equality compares every field,
// so leaving the rest at their defaults lets two bindings to the same key compare equal.
ButtonBinding ButtonBinding::of_key(KeyCode k) {
  ButtonBinding b;
  b.kind = Kind::Key;
  b.key = k;
  return b;
}
ButtonBinding ButtonBinding::of_mouse(int button) {
  ButtonBinding b;
  b.kind = Kind::Mouse;
  b.mouse_button = button;
  return b;
}
ButtonBinding ButtonBinding::of_pad(PadButton p) {
  ButtonBinding b;
  b.kind = Kind::PadButton;
  b.pad_button = p;
  return b;
}
ButtonBinding ButtonBinding::of_touch(std::string name) {
  ButtonBinding b;
  b.kind = Kind::Touch;
  b.touch = std::move(name);
  return b;
}

namespace {

// In the order of MouseAxis: mouse_axis_of casts a position here to the enum and to_json indexes
// with the enum, so both must change together.
constexpr const char* kMouseAxisNames[] = {"X", "Y", "WheelX", "WheelY"};

std::string text_of(const json& j, const char* key) {
  auto v = j.find(key);
  if (v == j.end()) throw InputMapError(key, "missing");
  if (!v->is_string()) throw InputMapError(key, "expected a name");
  return v->get<std::string>();
}

// Only an absent key gives the fallback; a present value of another type, null included, throws.
float number_of(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw InputMapError(key, "expected a number");
  try {
    return checked_number<float>(*it);
  } catch (const FieldError& e) {
    // Rethrown as InputMapError because within and load catch only that type; a FieldError would
    // pass them without its place.
    throw InputMapError(key, e.problem());
  }
}

KeyCode key_of(const json& j, const char* key) {
  const std::string name = text_of(j, key);
  auto k = key_from_name(name);
  if (!k) throw InputMapError(key, "unknown key '" + name + "'");
  return *k;
}

PadAxis pad_axis_of(const json& j) {
  const std::string name = text_of(j, "padAxis");
  auto a = pad_axis_from_name(name);
  if (!a) throw InputMapError("padAxis", "unknown controller axis '" + name + "'");
  return *a;
}

MouseAxis mouse_axis_of(const json& j) {
  const std::string name = text_of(j, "mouse");
  for (int i = 0; i < 4; ++i)
    if (name == kMouseAxisNames[i]) return static_cast<MouseAxis>(i);
  throw InputMapError("mouse", "unknown mouse axis '" + name + "' (X, Y, WheelX, WheelY)");
}

// Runs f, prefixing any error with where it happened.
template <class F>
auto within(const std::string& where, F&& f) {
  try {
    return f();
  } catch (const InputMapError& e) {
    // A bad threshold in the second binding of a button Fire arrives as "threshold" and leaves as
    // "buttons.Fire[1].threshold". An error about the binding as a whole has an empty place and
    // leaves as "buttons.Fire[1]", with no trailing dot.
    throw InputMapError(e.where().empty() ? where : where + "." + e.where(), e.problem());
  }
}

// The easing fields are optional and keep the defaults of AxisDefinition. The bindings list is
// required, though it may be empty.
AxisDefinition axis_from_json(const json& j) {
  if (!j.is_object()) throw InputMapError({}, "expected an object with bindings");
  AxisDefinition a;
  a.sensitivity = number_of(j, "sensitivity", a.sensitivity);
  a.gravity = number_of(j, "gravity", a.gravity);
  if (auto it = j.find("snap"); it != j.end()) {
    if (!it->is_boolean()) throw InputMapError("snap", "expected true or false");
    a.snap = it->get<bool>();
  }
  auto b = j.find("bindings");
  if (b == j.end() || !b->is_array()) throw InputMapError("bindings", "expected a list");
  for (std::size_t i = 0; i < b->size(); ++i)
    a.bindings.push_back(within("bindings[" + std::to_string(i) + "]",
                                [&] { return axis_binding_from_json((*b)[i]); }));
  return a;
}

}  // namespace

// The first key found in the order key, mouse, pad, padAxis, touch decides the kind, and any
// others are ignored. A threshold is read only along with padAxis.
ButtonBinding button_binding_from_json(const json& j) {
  if (!j.is_object()) throw InputMapError({}, "expected a binding object");
  if (j.contains("key")) return ButtonBinding::of_key(key_of(j, "key"));
  if (j.contains("mouse")) {
    const json& m = j.at("mouse");
    // The type is tested first, since get on a string would throw the JSON library's own error,
    // which within doesn't catch. The range is tested in 64 bits so that 4294967296 is refused
    // rather than narrowed to button 0.
    if (!m.is_number_integer() || m.get<std::int64_t>() < 0 ||
        m.get<std::int64_t>() >= kMouseButtonCount)
      throw InputMapError("mouse", "expected a mouse button 0 to 4");
    return ButtonBinding::of_mouse(m.get<int>());
  }
  if (j.contains("pad")) {
    const std::string name = text_of(j, "pad");
    auto p = pad_button_from_name(name);
    if (!p) throw InputMapError("pad", "unknown controller button '" + name + "'");
    return ButtonBinding::of_pad(*p);
  }
  if (j.contains("padAxis")) {
    ButtonBinding b;
    b.kind = ButtonBinding::Kind::PadAxis;
    b.pad_axis = pad_axis_of(j);
    b.threshold = number_of(j, "threshold", b.threshold);
    return b;
  }
  if (j.contains("touch")) return ButtonBinding::of_touch(text_of(j, "touch"));
  throw InputMapError({}, "expected one of key, mouse, pad, padAxis, touch");
}

json to_json(const ButtonBinding& b) {
  switch (b.kind) {
    case ButtonBinding::Kind::Key:
      return {{"key", key_name(b.key)}};
    case ButtonBinding::Kind::Mouse:
      return {{"mouse", b.mouse_button}};
    case ButtonBinding::Kind::PadButton:
      return {{"pad", pad_button_name(b.pad_button)}};
    case ButtonBinding::Kind::PadAxis:
      return {{"padAxis", pad_axis_name(b.pad_axis)}, {"threshold", b.threshold}};
    case ButtonBinding::Kind::Touch:
      return {{"touch", b.touch}};
  }
  // Reached only when kind holds none of the listed values; gives a JSON null.
  return {};
}

AxisBinding axis_binding_from_json(const json& j) {
  if (!j.is_object()) throw InputMapError({}, "expected a binding object");
  AxisBinding b;
  b.scale = number_of(j, "scale", 1);
  b.dead_zone = number_of(j, "deadZone", 0);
  // Either key selects the pair, but both are then required: "negative" alone fails with
  // "positive: missing".
  if (j.contains("negative") || j.contains("positive")) {
    b.kind = AxisBinding::Kind::Keys;
    b.negative = key_of(j, "negative");
    b.positive = key_of(j, "positive");
  } else if (j.contains("mouse")) {
    b.kind = AxisBinding::Kind::Mouse;
    b.mouse_axis = mouse_axis_of(j);
  } else if (j.contains("padAxis")) {
    b.kind = AxisBinding::Kind::PadAxis;
    b.pad_axis = pad_axis_of(j);
  } else if (j.contains("touch")) {
    b.kind = AxisBinding::Kind::Touch;
    b.touch = text_of(j, "touch");
  } else {
    throw InputMapError({}, "expected negative and positive keys, mouse, padAxis or touch");
  }
  return b;
}

json to_json(const AxisBinding& b) {
  json j;
  switch (b.kind) {
    case AxisBinding::Kind::Keys:
      j = {{"negative", key_name(b.negative)}, {"positive", key_name(b.positive)}};
      break;
    case AxisBinding::Kind::Mouse:
      j = {{"mouse", kMouseAxisNames[static_cast<int>(b.mouse_axis)]}};
      break;
    case AxisBinding::Kind::PadAxis:
      j = {{"padAxis", pad_axis_name(b.pad_axis)}};
      break;
    case AxisBinding::Kind::Touch:
      j = {{"touch", b.touch}};
      break;
  }
  // Written only when they differ from the 1 and 0 that axis_binding_from_json falls back to, so
  // reading back gives the same binding. This must follow the switch, whose assignments replace
  // the whole of j.
  if (b.scale != 1) j["scale"] = b.scale;
  if (b.dead_zone != 0) j["deadZone"] = b.dead_zone;
  return j;
}

// A missing section leaves that part of the map empty; the desktop defaults are not merged in. Any
// error throws before a map is returned, so a caller never gets a half-read one.
InputMap InputMap::from_json(const json& j) {
  if (!j.is_object()) throw InputMapError({}, "expected an object with buttons and axes");
  InputMap m;
  if (auto b = j.find("buttons"); b != j.end()) {
    if (!b->is_object()) throw InputMapError("buttons", "expected an object of buttons");
    for (auto& [name, list] : b->items()) {
      const std::string where = "buttons." + name;
      if (!list.is_array()) throw InputMapError(where, "expected a list of bindings");
      std::vector<ButtonBinding> bindings;
      for (std::size_t i = 0; i < list.size(); ++i)
        bindings.push_back(within(where + "[" + std::to_string(i) + "]",
                                  [&] { return button_binding_from_json(list[i]); }));
      m.buttons_[name] = std::move(bindings);
    }
  }
  if (auto a = j.find("axes"); a != j.end()) {
    if (!a->is_object()) throw InputMapError("axes", "expected an object of axes");
    for (auto& [name, def] : a->items())
      m.axes_[name] = within("axes." + name, [&] { return axis_from_json(def); });
  }
  return m;
}

InputMap InputMap::load(const std::filesystem::path& file) {
  // Outside the try, so errors from reading the file itself go to the caller unchanged.
  const json j = read_json_file(file);
  try {
    return from_json(j);
  } catch (const InputMapError& e) {
    throw LoadError(file.string(), {}, e.where(), e.problem());
  }
}

json InputMap::to_json() const {
  json out = {{"buttons", json::object()}, {"axes", json::object()}};
  for (auto& [name, list] : buttons_) {
    json a = json::array();
    // Qualified because the member to_json hides the free functions of that name here.
    for (auto& b : list) a.push_back(engine::to_json(b));
    out["buttons"][name] = a;
  }
  for (auto& [name, def] : axes_) {
    json a = json::array();
    for (auto& b : def.bindings) a.push_back(engine::to_json(b));
    out["axes"][name] = {{"sensitivity", def.sensitivity},
                         {"gravity", def.gravity},
                         {"snap", def.snap},
                         {"bindings", a}};
  }
  return out;
}

// Null for an unknown name. The pointer leads into a map node, so adding other buttons doesn't
// move it.
const std::vector<ButtonBinding>* InputMap::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

const AxisDefinition* InputMap::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? nullptr : &it->second;
}

void InputMap::set_button(std::string name, std::vector<ButtonBinding> bindings) {
  revision_.renew();
  buttons_[std::move(name)] = std::move(bindings);
}

// An unknown name creates the button with this as its only binding.
void InputMap::add_button_binding(std::string_view name, ButtonBinding binding) {
  revision_.renew();
  buttons_[std::string(name)].push_back(std::move(binding));
}

void InputMap::rebind_button(std::string_view name, std::size_t index, ButtonBinding binding) {
  revision_.renew();
  auto& list = buttons_[std::string(name)];
  // With two bindings, index 1 replaces the second, while 2 or 7 alike appends a third; no gap is
  // left.
  if (index < list.size()) {
    list[index] = std::move(binding);
  } else {
    list.push_back(std::move(binding));
  }
}

void InputMap::set_axis(std::string name, AxisDefinition axis) {
  revision_.renew();
  axes_[std::move(name)] = std::move(axis);
}

void InputMap::rebind_axis(std::string_view name, std::size_t index, AxisBinding binding) {
  revision_.renew();
  // Only the bindings change: a known axis keeps its sensitivity, gravity and snap, and an unknown
  // one is created with the defaults.
  auto& list = axes_[std::string(name)].bindings;
  if (index < list.size()) {
    list[index] = std::move(binding);
  } else {
    list.push_back(std::move(binding));
  }
}

}  // namespace engine
