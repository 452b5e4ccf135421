#pragma once
// Where the game's assets are when no --assets is given: beside an installed
// binary (PREFIX/games/sniper-hunt finds PREFIX/share/sniper-hunt/assets), else
// the source tree the binary was built from.
#include <filesystem>

namespace app {

std::filesystem::path installed_assets_dir(const std::filesystem::path& executable);
std::filesystem::path default_assets_dir();

}  // namespace app
