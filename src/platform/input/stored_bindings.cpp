/*
 * Saves changed bindings to the settings store and lays them back over an input map. Rebinding
 * changes the map first, then writes the whole list of that button or axis as JSON text under its
 * own key. Loading walks the names the map already has, so a stored list for a name the map lacks
 * is not read.
 */
#include "platform/input/stored_bindings.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {

using nlohmann::json;

namespace {

std::string button_key(std::string_view name) { return "InputButton." + std::string(name); }
std::string axis_key(std::string_view name) { return "InputAxis." + std::string(name); }

// The stored list for key, or nothing (with a warning) when it is not a list.
std::optional<json> stored_list(SettingsStore& store, const std::string& key) {
  auto text = store.get_text(key);
  // Nothing stored is the normal case and gives no warning.
  if (!text) return std::nullopt;
  // With exceptions turned off, broken text yields a discarded value, which is not an array and so
  // takes the warning path below.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_array()) {
    log_warning("Stored bindings '" + key + "' are not a list; keeping the input map's");
    return std::nullopt;
  }
  return j;
}

// All or nothing: if the third of four entries throws InputMapError, the two already read are
// dropped too.
template <class Binding, class Read>
std::optional<std::vector<Binding>> read_list(const json& list, const std::string& key, Read read) {
  std::vector<Binding> out;
  try {
    for (const auto& b : list) out.push_back(read(b));
  } catch (const InputMapError& e) {
    log_warning("Stored bindings '" + key + "': " + e.what() + "; keeping the input map's");
    return std::nullopt;
  }
  return out;
}

template <class Binding>
void store_list(SettingsStore& store, const std::string& key, const std::vector<Binding>& list) {
  json j = json::array();
  for (const auto& b : list) j.push_back(to_json(b));
  store.set_text(key, j.dump());
}

}  // namespace

void rebind_button_and_store(InputMap& map, std::string_view button, std::size_t index,
                             ButtonBinding binding, SettingsStore& store) {
  map.rebind_button(button, index, std::move(binding));
  // Stored after the rebind, so the text holds the complete new list, not just the changed entry.
  store_list(store, button_key(button), *map.button(button));
}

void rebind_axis_and_store(InputMap& map, std::string_view axis, std::size_t index,
                           AxisBinding binding, SettingsStore& store) {
  map.rebind_axis(axis, index, std::move(binding));
  // Only the bindings are stored; sensitivity, gravity and the like stay with the map.
  store_list(store, axis_key(axis), map.axis(axis)->bindings);
}

void apply_stored_bindings(InputMap& map, SettingsStore& store) {
  // Names are copied first so that the loops below do not walk the containers that set_button and
  // set_axis change.
  std::vector<std::string> buttons, axes;
  for (const auto& [name, list] : map.buttons()) buttons.push_back(name);
  for (const auto& [name, def] : map.axes()) axes.push_back(name);
  for (const auto& name : buttons) {
    const std::string key = button_key(name);
    if (auto list = stored_list(store, key))
      if (auto b = read_list<ButtonBinding>(*list, key, button_binding_from_json))
        map.set_button(name, std::move(*b));
  }
  for (const auto& name : axes) {
    const std::string key = axis_key(name);
    if (auto list = stored_list(store, key))
      if (auto b = read_list<AxisBinding>(*list, key, axis_binding_from_json)) {
        // Starts from the map's own definition so that replacing the bindings keeps its other
        // settings.
        AxisDefinition def = *map.axis(name);
        def.bindings = std::move(*b);
        map.set_axis(name, std::move(def));
      }
  }
}

// Clears the store only; the map in memory keeps its current bindings.
void forget_stored_bindings(const InputMap& map, SettingsStore& store) {
  for (const auto& [name, list] : map.buttons()) store.delete_key(button_key(name));
  for (const auto& [name, def] : map.axes()) store.delete_key(axis_key(name));
}

}  // namespace engine
