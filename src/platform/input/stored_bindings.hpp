#pragma once
// A player's rebindings, kept in the settings store so they outlive the run. The
// key "InputButton.NAME" or "InputAxis.NAME" holds that button's or axis's whole
// list of bindings as the input-map file writes it.
#include <cstddef>
#include <string_view>

#include "platform/input/input_map.hpp"

namespace engine {

class SettingsStore;

// Rebinds one binding (appending past the end of the list) and stores the result.
void rebind_button_and_store(InputMap& map, std::string_view button, std::size_t index,
                             ButtonBinding binding, SettingsStore& store);
void rebind_axis_and_store(InputMap& map, std::string_view axis, std::size_t index,
                           AxisBinding binding, SettingsStore& store);

// Lays the stored rebindings over the map's buttons and axes; a stored list that
// no longer reads is skipped with a warning, keeping the map's own bindings.
void apply_stored_bindings(InputMap& map, SettingsStore& store);

// Drops every stored rebinding of the map's buttons and axes.
void forget_stored_bindings(const InputMap& map, SettingsStore& store);

}  // namespace engine
