/*
 * Declares the command line, fills an Options from it and refuses values or combinations that
 * cannot work. Single values are checked while parsing, combinations afterwards, once a scenario
 * has also switched headless on. An empty result means carry on; a number is the exit code to end
 * with.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace app {

namespace {

// Whole numbers 0 to 2^64-1 only: "-1" would otherwise wrap round to a huge seed.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The end test refuses trailing text: "12x" reads as 12 but stops at the x. A number too
      // large for 64 bits sets ec instead.
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "a seed is a whole number from 0 to 18446744073709551615, not '" + text + "'";
      return {};
    },
    "SEED");

// An empty folder name would look the same as no option at all, and the default folder would be
// used without a word.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "an empty folder name" : ""; },
    "DIR");

int refuse(const std::string& message) {
  std::fprintf(stderr, "sniper-hunt: %s\n", message.c_str());
  // 2 marks a command line that was refused, apart from the 1 that a failed headless run returns.
  return 2;
}

// Asked-for outputs this run cannot make are refused before anything runs.
std::optional<int> check_combination(Options& out) {
  // A NaN is neither below nor above a limit, so a range check alone can let it by.
  if (!std::isfinite(out.frame_time)) return refuse("--frame-time must be a number of seconds");
  // Headless is already set for scenarios by now, so this one test covers both options.
  if (!out.screenshot.empty() && out.headless)
    return refuse(
        "--screenshot needs the window: it cannot be taken with --headless or --scenario");
  // Only a warning: the run goes on with the memory store, and --quiet silences the message.
  if (out.memory_store && !out.data_dir.empty() && !out.quiet)
    std::fprintf(stderr,
                 "sniper-hunt: --memory-store wins over --data-dir: nothing is read from "
                 "or saved in %s\n",
                 out.data_dir.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<int> parse_options(int argc, char** argv, Options& out) {
  CLI::App cli{"Sniper Hunt: hunt wild animals through the scope of a sniper rifle."};
  cli.add_flag("--headless", out.headless,
               "Run without a window, audio or real time: fixed frames, for tests and automation.");
  cli.add_option("--scene", out.scene, "Scene file to load (default: the main scene).")
      ->check(CLI::ExistingFile);
  cli.add_option("--scenario", out.scenario,
                 "Play a scripted session or a recorded one (JSON) and print its probes.")
      ->check(CLI::ExistingFile);
  // Unlike the scenario, this file need not exist yet, so there is no check for it.
  cli.add_option("--record", out.record,
                 "Record this session (seed, scene, frame times, input) to FILE as it goes; replay "
                 "it with --scenario FILE.");
  cli.add_option("--screenshot", out.screenshot, "Save a PNG of the last frame to FILE.");
  // Stays unset when not given, so a runner can choose its own length, as the headless one does
  // with 600.
  cli.add_option("--frames", out.frames, "Run this many frames, then quit.")
      ->check(CLI::Range(1L, 1000000000L));
  cli.add_option("--seed", out.seed, "Seed of the random generator (default 1).")->check(kSeed);
  cli.add_option("--frame-time", out.frame_time, "Seconds per headless frame (default 1/60).")
      ->check(CLI::Range(0.001, 0.334));
  cli.add_option("--data-dir", out.data_dir,
                 "Folder of the settings store (default: $XDG_DATA_HOME/sniper-hunt).")
      ->check(kNotEmpty);
  cli.add_option("--assets", out.assets_dir, "Folder of the game's assets.")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--advert-cap", out.advert_cap,
                 "Seconds the local advert provider waits between two full-screen adverts "
                 "(default 60).")
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--memory-store", out.memory_store,
               "Keep the settings in memory for this run; nothing is read or saved.");
  cli.add_flag("--touch", out.touch,
               "Behave as a touch device, as on a phone (the on-screen controls work anyway).");
  cli.add_flag("--quiet", out.quiet, "Write no log lines to standard error.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the help or the error and gives 0 for a help request; the library's various
    // error codes are all turned into 2.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (!out.headless && !out.scenario.empty()) out.headless = true;  // scenarios are headless
  return check_combination(out);
}

}  // namespace app
