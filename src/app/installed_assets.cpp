/*
 * Finds the assets folder from the place of the running binary, falling back to the path built
 * into it.
 */
#include "app/installed_assets.hpp"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

fs::path installed_assets_dir(const fs::path& executable) {
  return executable.parent_path().parent_path() / "share" / "sniper-hunt" / "assets";
}

fs::path default_assets_dir() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = installed_assets_dir(executable);
    // Looking for "scenes" inside keeps an empty assets folder from being chosen; with the error
    // argument a failed look counts as no.
    if (fs::is_directory(installed / "scenes", error)) return installed;
  }
  return SH_ASSETS_DIR;
}

}  // namespace app
