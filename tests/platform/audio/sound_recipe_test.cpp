#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(SH_SOURCE_DIR) / "assets" / "sounds";

struct Levels {
  double peak = 0, rms = 0;
};

// Both figures are fractions of full scale, with 32768 as 1.0. The samples must not be empty, as
// the sum is divided by their count.
Levels levels(const Pcm& pcm) {
  Levels l;
  double sum = 0;
  for (std::int16_t s : pcm.samples) {
    l.peak = std::max(l.peak, std::abs(s) / 32768.0);
    sum += double(s) * s;
  }
  l.rms = std::sqrt(sum / pcm.samples.size()) / 32768.0;
  return l;
}

// Counts sign changes between neighbours in [from, to), with zero counted as positive. A plain
// wave changes sign twice a cycle, so crossings over one second are about twice its frequency. The
// caller keeps to within the number of samples.
int zero_crossings(const Pcm& pcm, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
  return n;
}

SoundRecipe recipe(const std::string& text) {
  return parse_sound_recipe(Json::parse(text), "t.json");
}

TEST(SoundRecipes, EveryShippedRecipeMakesAudibleRepeatableSamplesOfItsLength) {
  Log::instance().set_echo(false);
  Log::instance().clear();
  SoundBank bank;
  bank.load_folder(kSounds);
  // Any log line at this point means a shipped recipe was left out or complained about, so each
  // one fails the test with its own text.
  for (const LogLine& line : Log::instance().lines()) ADD_FAILURE() << line.text;
  for (const char* name :
       {"ButtonPress", "Powerup1", "Beep", "pain_large", "Intro", "Day Ambience", "Night Ambience",
        "SniperShot", "PistolShot", "BoltStart", "BoltEnd", "ReloadStart", "ReloadEnd",
        "EmptyClick", "WeaponSwitch", "AnimalScream", "AnimalDie", "Roar", "Howl"})
    EXPECT_NE(bank.recipe(name), nullptr) << name;

  for (const std::string& name : bank.names()) {
    SCOPED_TRACE(name);
    const SoundRecipe& r = *bank.recipe(name);
    const auto pcm = bank.pcm(name);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->samples.size(), std::size_t(std::lround(r.length * r.rate)));
    const Levels l = levels(*pcm);
    EXPECT_NEAR(l.peak, r.peak, 0.001);  // scaled to its peak, so never clipped
    EXPECT_GT(l.rms, 0.01);
    // A second synthesis has to match the bank's samples bit for bit, so nothing in it may depend
    // on the clock or on an unseeded random source.
    EXPECT_EQ(synthesise(r).samples, pcm->samples);
  }
}

// Each case pairs a faulty recipe with the path expected in the error, counted from zero: a second
// note without "at" gives layers[0].notes[1].at. Missing, empty, negative and wrongly typed values
// are covered, and so is a misspelt key, which is refused rather than ignored. A recipe that loads
// without throwing is a failure too.
TEST(SoundRecipes, AFaultNamesTheFileAndTheField) {
  const std::string layer = R"("layers": [{"wave": "sine"}])";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"name": "A", )" + layer + "}", "length"},
      {R"({"name": "A", "length": -1, )" + layer + "}", "length"},
      {R"({"length": 1, )" + layer + "}", "name"},
      {R"({"name": "A", "length": 1})", "layers"},
      {R"({"name": "A", "length": 1, "layers": []})", "layers"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "hum"}]})", "layers[0].wave"},
      {R"({"name": "A", "length": 1, "layers": [{"volume": 1}]})", "layers[0].wave"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "saw", "frequncy": 3}]})",
       "layers[0].frequncy"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "saw", "filter": {"type": "lowpass"}}]})",
       "layers[0].filter.cutoff"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "saw", "notes": [{"at": 0}, {}]}]})",
       "layers[0].notes[1].at"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "saw", "envelope": {"sustain": "x"}}]})",
       "layers[0].envelope.sustain"},
      {R"({"name": "A", "length": 1, "layers": [{"wave": "saw", "repeat": {"count": 2}}]})",
       "layers[0].repeat.interval"},
  };
  for (const auto& [text, field] : cases) {
    SCOPED_TRACE(text);
    try {
      recipe(text);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "t.json");
      EXPECT_EQ(e.field(), field);
    }
  }
}

TEST(SoundBank, LeavesOutABadFileSaysWhyAndTellsTheAudioModelTheLengths) {
  Log::instance().set_echo(false);
  const auto dir = std::filesystem::temp_directory_path() / "sh_sound_bank_test";
  // Leftovers of an earlier run that broke off would otherwise be loaded along with these three
  // files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "good.json")
      << R"({"name": "Good", "length": 0.5, "layers": [{"wave": "saw"}]})";
  std::ofstream(dir / "bad.json") << R"({"name": "Bad", "length": 0.5, "layers": [{"wave": 3}]})";
  std::ofstream(dir / "broken.json") << "{";
  Engine e;
  // Cleared after the engine is up, so the messages looked for below come from the load.
  Log::instance().clear();
  const auto bank = load_sounds(dir);
  EXPECT_EQ(bank->names(), std::vector<std::string>{"Good"});
  EXPECT_EQ(loaded_sounds(), bank);
  EXPECT_TRUE(Log::instance().contains("bad.json: field 'layers[0].wave'"));
  EXPECT_TRUE(Log::instance().contains("broken.json"));
  EXPECT_DOUBLE_EQ(audio().clips().length("Good"), 0.5);
  EXPECT_EQ(bank->ready_pcm("Good"), nullptr);  // headless runs never synthesise
  std::filesystem::remove_all(dir);
}

TEST(Synth, OscillatorsRunAtTheirFrequencyAndSweepExponentially) {
  const Pcm steady = synthesise(recipe(
      R"({"name": "A", "length": 1, "rate": 22050, "layers": [{"wave": "sine", "frequency": 440}]})"));
  // 440 cycles with two sign changes each give 880; the margin of 2 allows for the ends of the
  // clip.
  EXPECT_NEAR(zero_crossings(steady, 0, 22050), 880, 2);
  const Pcm sweep = synthesise(recipe(R"({"name": "A", "length": 1, "layers": [
      {"wave": "triangle", "frequency": 200, "frequencyEnd": 800}]})"));
  // These are the first and last tenth of the second at 22050 samples a second. 200 to 800 Hz is
  // two octaves, so their middles run at about 214 and 746 Hz, a ratio of 2^1.8 or roughly 3.5,
  // inside the allowed 3.4 to 4.0. A linear sweep would give 770 / 230, about 3.35, and fail.
  const int early = zero_crossings(sweep, 0, 2205), late = zero_crossings(sweep, 19845, 22050);
  EXPECT_NEAR(double(late) / early, 3.7, 0.3);  // 2^(0.95*2) over 2^(0.05*2)
}

// The note runs from 0.9 to 1.2 s in a clip of 1 s. Looped, the last 0.2 s are mixed in at the
// start, so the opening samples are loud; without the loop that part is cut off and the opening
// stays silent.
TEST(Synth, ALoopCarriesANotePastTheEndOnToTheStart) {
  const std::string layers =
      R"("layers": [{"wave": "saw", "frequency": 100, "start": 0.9, "length": 0.3}]})";
  const Pcm looped = synthesise(recipe(R"({"name": "A", "length": 1, "loop": true, )" + layers));
  const Pcm cut = synthesise(recipe(R"({"name": "A", "length": 1, )" + layers));
  auto loud_start = [](const Pcm& p) {
    int n = 0;
    for (std::size_t i = 0; i < 2000; ++i) n += std::abs(p.samples[i]) > 1000;
    return n;
  };
  EXPECT_GT(loud_start(looped), 500);
  EXPECT_EQ(loud_start(cut), 0);
}

TEST(Synth, AStoppedSynthesisEndsEarlyAndTheBankKeepsNothing) {
  const std::string text = R"({"name": "Long", "length": 4, "layers": [{"wave": "noise"}]})";
  int asked = 0;
  // Says stop on the third time it is asked. The low limit on the count below shows that synthesis
  // asks once for a long run of samples, as four seconds of noise hold many thousands.
  const Stopped after_two = [&asked] { return ++asked > 2; };
  EXPECT_TRUE(synthesise(recipe(text), after_two).samples.empty());
  EXPECT_LT(asked, 6) << "asked between blocks, not once a sample";
  const Stopped never = [] { return false; };
  // Being asked and answering no must not change the result.
  EXPECT_EQ(synthesise(recipe(text), never).samples, synthesise(recipe(text)).samples);

  SoundBank bank;
  bank.add(recipe(text));
  // A stopped synthesis returns null and leaves nothing half made in the bank, so the later call
  // without a stop still makes the whole clip.
  EXPECT_EQ(bank.pcm("Long", [] { return true; }), nullptr);
  EXPECT_EQ(bank.ready_pcm("Long"), nullptr);
  EXPECT_NE(bank.pcm("Long"), nullptr);
}

}  // namespace
