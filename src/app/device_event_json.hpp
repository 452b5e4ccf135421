#pragma once
// Device events as JSON, for recorded sessions.
#include <nlohmann/json.hpp>

#include "platform/input/device_event.hpp"

namespace app {

nlohmann::json event_to_json(const engine::DeviceEvent& event);
// Throws std::runtime_error for an event it cannot read.
engine::DeviceEvent event_from_json(const nlohmann::json& j);

}  // namespace app
