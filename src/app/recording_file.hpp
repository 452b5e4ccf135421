#pragma once
// Reading a recording written line by line as a session went.
#include <filesystem>
#include <optional>
#include <string>

#include "app/scenario.hpp"

namespace app {

// The recording in the file, or nothing when the file is no line-by-line
// recording. A damaged or cut-off record is a ScenarioError naming its line
// and the frame it came after.
std::optional<Scenario> read_recording(const std::filesystem::path& file);

}  // namespace app
