#pragma once
// A fingerprint of the running game's state: every object's name, flag and
// world transform, the game's stored values and the random generator. Equal
// fingerprints at the same frame mean a replay is still in step.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

std::uint64_t state_checksum(engine::Engine& engine);
std::string checksum_text(std::uint64_t sum);

}  // namespace app
