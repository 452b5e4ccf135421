#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace app {

std::optional<int> parse_options(int argc, char** argv, Options& out) {
  CLI::App cli{"Sniper Hunt: hunt wild animals through the scope of a sniper rifle."};
  cli.add_flag("--headless", out.headless,
               "Run without a window, audio or real time: fixed frames, for tests and automation.");
  cli.add_option("--scene", out.scene, "Scene file to load (default: the main scene).")
      ->check(CLI::ExistingFile);
  cli.add_option("--scenario", out.scenario,
                 "Play a scripted session or a recorded one (JSON) and print its probes.")
      ->check(CLI::ExistingFile);
  cli.add_option("--record", out.record, "Record this session's inputs and seed to FILE.");
  cli.add_option("--screenshot", out.screenshot, "Save a PNG of the last frame to FILE.");
  cli.add_option("--frames", out.frames, "Run this many frames, then quit.")
      ->check(CLI::Range(1L, 1000000000L));
  cli.add_option("--seed", out.seed, "Seed of the random generator (default 1).");
  cli.add_option("--frame-time", out.frame_time, "Seconds per headless frame (default 1/60).")
      ->check(CLI::Range(0.001, 0.334));
  cli.add_option("--data-dir", out.data_dir,
                 "Folder of the settings store (default: $XDG_DATA_HOME/sniper-hunt).");
  cli.add_option("--assets", out.assets_dir, "Folder of the game's assets.")
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--memory-store", out.memory_store,
               "Keep the settings in memory for this run; nothing is read or saved.");
  cli.add_flag("--touch", out.touch,
               "Behave as a touch device, as on a phone (the on-screen controls work anyway).");
  cli.add_flag("--quiet", out.quiet, "Write no log lines to standard error.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (!out.headless && !out.scenario.empty()) out.headless = true;  // scenarios are headless
  return std::nullopt;
}

}  // namespace app
