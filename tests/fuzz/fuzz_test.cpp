// In-process fuzzing of every file the game reads: scenes and templates, the
// input map, scenarios and recordings. Each target mutates files seeded from
// assets/ and tests/scenarios/, and the regression files under
// tests/fuzz/regressions/ run through every target first. Whatever an input
// does, the file must load or fail with the loader's own error: anything else
// (another exception, a crash, a sanitizer report) fails the test, and the
// input is written beside the build for replay.
//
// The run is a fixed number of inputs a target, so it takes the same work on
// every machine; SH_FUZZ_INPUTS raises it for a longer hunt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/scenario.hpp"
#include "app/session_recording.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/input/input_map.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> files_in(const fs::path& dir, std::size_t max_bytes) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".json" && entry.file_size() <= max_bytes)
      paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());  // the same corpus order on every machine
  std::vector<std::string> texts;
  for (const auto& p : paths) texts.push_back(read(p));
  return texts;
}

// Pieces that have broken loaders before: huge and odd numbers, deep nesting,
// wrong kinds where a number, a name or a list is expected.
const char* const kTokens[] = {
    "1e400",
    "-1e400",
    "4294967297",
    "-2147483649",
    "1e20",
    "1e300",
    "NaN",
    "18446744073709551615",
    "-1",
    "0",
    "65535",
    "null",
    "true",
    "\"\"",
    "[]",
    "{}",
    "[[[[[[[[",
    "{\"a\":{\"a\":{\"a\":",
    "\"template\"",
    "\"children\"",
    "\"components\"",
    "\"type\"",
    "\"frame\"",
    "\"event\"",
    "\"size\"",
    "\"at\"",
    "\"after\"",
    "\"value\"",
    "\"mouse\"",
    ",",
    ":",
    "\"",
};

class Mutator {
 public:
  Mutator(std::vector<std::string> seeds, unsigned seed) : seeds_(std::move(seeds)), rng_(seed) {}

  std::string next() {
    std::string s = seeds_[pick(seeds_.size())];
    const int edits = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < edits; ++i) edit(s);
    return s;
  }

 private:
  std::size_t pick(std::size_t n) {
    return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_) : 0;
  }

  void edit(std::string& s) {
    const std::size_t at = pick(s.size() + 1);
    switch (pick(6)) {
      case 0:  // flip a byte
        if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << pick(8)));
        break;
      case 1:  // a token in place of a number or name
      case 2: {
        const std::string token = kTokens[pick(std::size(kTokens))];
        const std::size_t len = std::min(pick(12), s.size() - std::min(at, s.size()));
        s.replace(std::min(at, s.size()), len, token);
        break;
      }
      case 3:  // cut a piece out
        s.erase(std::min(at, s.size()), pick(64));
        break;
      case 4: {  // repeat a piece, which nests what it opens
        const std::size_t len = std::min<std::size_t>(pick(32), s.size() - std::min(at, s.size()));
        const std::string piece = s.substr(std::min(at, s.size()), len);
        for (std::size_t n = pick(8); n > 0; --n) s.insert(std::min(at, s.size()), piece);
        break;
      }
      default: {  // splice in part of another seed
        const std::string& other = seeds_[pick(seeds_.size())];
        const std::size_t from = pick(other.size());
        s.insert(std::min(at, s.size()), other.substr(from, pick(256)));
      }
    }
  }

  std::vector<std::string> seeds_;
  std::mt19937 rng_;
};

long inputs_per_target() {
  if (const char* n = std::getenv("SH_FUZZ_INPUTS")) return std::max(1L, std::atol(n));
  return 300;
}

struct Fuzz : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("sh_fuzz_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path source = SH_SOURCE_DIR;

  void SetUp() override {
    fs::create_directories(dir);
    Log::instance().set_echo(false);
  }
  void TearDown() override {
    Log::instance().set_echo(true);
    fs::remove_all(dir);
  }

  // Runs the regressions, then the mutated seeds, through one target.
  void run(const char* target, std::vector<std::string> seeds,
           const std::function<void(const fs::path&)>& load) {
    std::vector<std::string> regressions = files_in(source / "tests/fuzz/regressions", 1 << 20);
    regressions.push_back(std::string(10000, '[') + std::string(10000, ']'));
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += R"({"objects":[{"children":[)";
    regressions.push_back(deep);
    const fs::path file = dir / "input.json";
    auto attempt = [&](const std::string& text) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
      try {
        load(file);
      } catch (const LoadError&) {
      } catch (const app::ScenarioError&) {
      } catch (const std::exception& e) {
        const fs::path kept =
            fs::path(SH_BINARY_DIR) / (std::string("fuzz_failure_") + target + ".json");
        std::ofstream(kept, std::ios::binary) << text;
        FAIL() << target << ": not the loader's own error: " << e.what() << " (input kept in "
               << kept << ")";
      }
    };
    for (const std::string& r : regressions) attempt(r);
    Mutator mutator(std::move(seeds), 20261225);
    for (long i = inputs_per_target(); i > 0 && !HasFailure(); --i) attempt(mutator.next());
  }
};

TEST_F(Fuzz, SceneAndTemplateFilesLoadOrFailWithALoadError) {
  auto seeds = files_in(source / "assets/templates", 64 << 10);
  seeds.push_back(read(source / "tests/fixtures/minimal_scene.json"));
  seeds.push_back(read(source / "tests/fixtures/counter_scene.json"));
  Templates::instance().set_folder(source / "assets/templates");
  run("scene", std::move(seeds), [&](const fs::path& file) {
    // As a template copied by a scene, and as a scene of its own.
    Engine e;
    Templates::instance().add("FuzzInput", read_json_file(file));
    load_scene_json(e.scene(), {{"objects", {{{"template", "FuzzInput"}}}}}, "scene.json");
    Engine other;
    load_scene_file(other.scene(), file);
  });
}

TEST_F(Fuzz, InputMapsLoadOrFailWithALoadError) {
  run("input_map", {read(source / "assets/input.json")},
      [](const fs::path& file) { InputMap::load(file); });
}

TEST_F(Fuzz, ScenariosAndRecordingsReadOrFailWithAScenarioError) {
  auto seeds = files_in(source / "tests/scenarios", 64 << 10);
  seeds.push_back(read(source / "tests/fuzz/seeds/recording.json"));
  seeds.push_back(read(source / "tests/fuzz/seeds/recording_lines.rec"));
  run("scenario", std::move(seeds), [&](const fs::path& file) {
    const app::Scenario s = app::read_scenario(file, source / "assets");
    if (s.inputs.empty()) return;
    try {
      app::SessionPlayer player(s.inputs);
    } catch (const std::exception& e) {
      throw app::ScenarioError(e.what());  // as the runner reports a bad recording
    }
  });
}

}  // namespace
