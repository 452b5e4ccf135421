#pragma once
// A sound described as layers of oscillators and noise, each with an envelope,
// a pitch sweep, a filter and repeats. The game ships recipes, not recordings:
// assets/sounds/*.json are read into these and synthesised on demand.
//
//   {"name": "Beep", "length": 0.3, "layers": [
//     {"wave": "square", "frequency": 880, "envelope": {"attack": 0.005, "release": 0.05},
//      "filter": {"type": "lowpass", "cutoff": 3000}}]}
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/fields.hpp"

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw, Noise, Brown };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
  double attack = 0.002;  // seconds of linear rise
  double decay = 0;       // time constant of the fall towards sustain; 0 holds full level
  double sustain = 1;
  double release = 0.01;  // seconds of linear fade at the end of the note
};

struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 1000;   // Hz
  double cutoff_end = 0;  // Hz at the end of the note; 0 keeps the cutoff
  double q = 0.707;
};

struct Wobble {
  double rate = 0;   // Hz
  double depth = 0;  // semitones for vibrato, fraction of the level for tremolo
};

struct Note {
  double at = 0;      // seconds after the layer's start
  double length = 0;  // 0: the layer's length
  double pitch = 0;   // semitones above the layer's frequency
  double volume = 1;
};

struct Repeat {
  int count = 1;             // soundings in all
  double interval = 0;       // seconds between them
  double jitter = 0;         // up to this many seconds early or late
  double pitch_jitter = 0;   // up to this many semitones off
  double volume_jitter = 0;  // up to this fraction quieter
};

struct Layer {
  Wave wave = Wave::Sine;
  double start = 0;
  double length = 0;  // 0: to the end of the clip
  double volume = 1;
  double frequency = 440;
  double frequency_end = 0;  // 0: no sweep; else an exponential glide over each note
  double duty = 0.5;         // of a square wave
  double drive = 0;          // saturation; 0 is clean
  Envelope envelope;
  Filter filter;
  Wobble vibrato, tremolo;
  std::vector<Note> notes;  // empty: one note at the start
  Repeat repeat;
};

// The rate sounds are made at unless their recipe asks for another.
constexpr int kSoundRate = 22050;

struct SoundRecipe {
  std::string name;
  std::string file;  // where it came from, for messages
  double length = 0;
  int rate = kSoundRate;
  double peak = 0.9;  // the loudest sample after mixing, as a fraction of full scale
  bool loop = false;  // notes running past the end continue at the start
  unsigned seed = 1;
  std::vector<Layer> layers;
};

// A LoadError naming the file and the field when the description is wrong.
SoundRecipe parse_sound_recipe(const Json& description, const std::string& file);
SoundRecipe read_sound_recipe(const std::filesystem::path& file);

}  // namespace engine
