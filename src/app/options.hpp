#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string scene;       // scene file; the main scene when empty
  std::string scenario;    // scenario or recorded session to play
  std::string record;      // where to record this session's inputs
  std::string screenshot;  // PNG of the last frame (window)
  std::string data_dir;    // settings folder; the user's data folder when empty
  std::string assets_dir;  // the game's assets; the built-in folder when empty
  // The game as the desktop knows it.
  std::string app_folder = "sniper-hunt";  // names the user's data and cache folders
  std::string window_title = "Sniper Hunt";
  std::string icon = "sniper-hunt";  // the installed icon's name
  std::optional<long> frames;
  std::optional<std::uint64_t> seed;
  std::optional<double> advert_cap;  // seconds between two full-screen adverts
  double frame_time = 1.0 / 60;
  bool quiet = false;
  bool memory_store = false;  // keep settings in memory: nothing is saved
  bool touch = false;         // behave as a touch device
};

// Parses argv. Returns an exit code when the program should stop at once
// (help printed: 0; bad arguments: 2, with the message on standard error).
std::optional<int> parse_options(int argc, char** argv, Options& out);

}  // namespace app
