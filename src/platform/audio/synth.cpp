/*
 * Renders a recipe in three stages: soundings() spreads each layer's repeats and notes into timed
 * soundings, render() adds each of them to one float mix, and synthesise() scales that mix to the
 * wanted peak and rounds it to 16 bits. Within a sounding a sample passes from the oscillator
 * through filter, drive and tremolo to the envelope. Oscillator, filter and envelope state start
 * afresh for each sounding, so overlapping ones meet only in the mix. A stop request drops the
 * whole result.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kFilterStride = 32;  // samples between recomputed filter coefficients

// Small and fast; seeded per layer and note so one layer's noise never depends on another's.
struct Noise {
  std::uint64_t state;
  explicit Noise(std::uint64_t seed)
      : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t next() {
    // Unsigned overflow wraps by definition, and the odd step takes the state through all 64-bit
    // values before it repeats.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fit a double exactly, so the result cannot round up to 1.
  double unit() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double signed_unit() { return unit() * 2 - 1; }
};

// Second-order filter. The last two inputs and outputs survive set(), so the cutoff can move
// during a note without restarting the filter.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void set(FilterType type, double cutoff, double q, int rate) {
    // The cutoff is held below half the sample rate, where the formulas stop working: at 8000 Hz a
    // cutoff of 20000 becomes 3600.
    const double w = kTau * std::min(cutoff, rate * 0.45) / rate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (type) {
      case FilterType::Lowpass:
        b0 = b2 = (1 - cw) / 2 / a0;
        b1 = (1 - cw) / a0;
        break;
      case FilterType::Highpass:
        b0 = b2 = (1 + cw) / 2 / a0;
        b1 = -(1 + cw) / a0;
        break;
      case FilterType::Bandpass:
        b0 = alpha / a0;
        b1 = 0;
        b2 = -alpha / a0;
        break;
      case FilterType::None:
        b0 = 1;
        b1 = b2 = 0;
        break;
    }
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
  }
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Sounding {
  double start;   // seconds into the clip
  double length;  // seconds
  double pitch;   // semitones
  double volume;
  std::uint64_t seed;
};

// Expects phase in [0, 1). The caller owns brown, which carries the running sum from one sample to
// the next.
double oscillator(Wave wave, double phase, double duty, Noise& noise, double& brown) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTau * phase);
    case Wave::Triangle:
      return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Square:
      return phase < duty ? 1 : -1;
    case Wave::Saw:
      return 2 * phase - 1;
    case Wave::Noise:
      return noise.signed_unit();
    case Wave::Brown:
      // Leaky integration of white noise: a deep rumble that never drifts away.
      brown = (brown + 0.04 * noise.signed_unit()) * 0.996;
      return std::clamp(brown * 4, -1.0, 1.0);
  }
  return 0;
}

// Level of the envelope: linear attack, exponential decay towards sustain, linear release.
class EnvelopeRun {
 public:
  // Attack and release last at least one sample, which avoids dividing by zero. Keeps a reference
  // to e, which must outlive this object.
  EnvelopeRun(const Envelope& e, double length, int rate)
      : e_(e),
        attack_(std::max(1.0, e.attack * rate)),
        release_(std::max(1.0, std::min(e.release, length) * rate)),
        length_(length * rate),
        fall_(e.decay > 0 ? std::exp(-1 / (e.decay * rate)) : 1) {}
  double next(double i) {
    double level;
    if (i < attack_) {
      level = i / attack_;
    } else {
      // decaying_ shrinks once per call, so next() has to be called once per sample, in order.
      // With sustain 0.5 the level after one time constant is 0.5 + 0.5 * 0.37, about 0.68.
      level = e_.decay > 0 ? e_.sustain + (1 - e_.sustain) * decaying_ : 1;
      decaying_ *= fall_;
    }
    const double left = length_ - i;
    // The fade multiplies the level reached so far, so a note too short for its attack still ends
    // smoothly.
    if (left < release_) level *= std::max(0.0, left / release_);
    return level;
  }

 private:
  const Envelope& e_;
  double attack_, release_, length_, fall_;
  double decaying_ = 1;
};

// Samples between two looks at whether the synthesis is still wanted.
constexpr long kStopCheckStride = 8192;

// False when stopped before the sounding was done.
bool render(std::vector<float>& mix, const SoundRecipe& recipe, const Layer& layer,
            const Sounding& s, const Stopped& stopped) {
  const int rate = recipe.rate;
  const auto total = static_cast<long>(mix.size());
  const long first = std::lround(s.start * rate);
  const long count = std::lround(s.length * rate);
  // A sounding wholly outside the clip counts as done, not as stopped. In a loop it is kept,
  // because its positions wrap.
  if (count <= 0 || (!recipe.loop && (first >= total || first + count <= 0))) return true;

  const double transpose = std::exp2(s.pitch / 12);
  const double f0 = layer.frequency * transpose;
  const double f1 = (layer.frequency_end > 0 ? layer.frequency_end : layer.frequency) * transpose;
  // Factor per sample, so that count multiplications lead from f0 to f1; an equal start and end
  // give 1.
  const double glide = std::pow(f1 / f0, 1.0 / count);
  const Filter& flt = layer.filter;
  const double c1 = flt.cutoff_end > 0 ? flt.cutoff_end : flt.cutoff;
  // The cutoff moves once per stride, so its factor covers kFilterStride samples at a time.
  const double cutoff_glide = std::pow(c1 / flt.cutoff, double(kFilterStride) / count);
  // Scales the saturated wave so that an input of 1 still comes out as 1.
  const double drive_norm = layer.drive > 0 ? 1 / std::tanh(1 + layer.drive) : 1;

  Noise noise(s.seed);
  Biquad filter;
  EnvelopeRun env(layer.envelope, s.length, rate);
  double phase = 0, freq = f0, cutoff = flt.cutoff, brown = 0;
  for (long i = 0; i < count; ++i) {
    // An empty std::function throws when called, hence the test of stopped itself first.
    if (stopped && i % kStopCheckStride == 0 && stopped()) return false;
    long at = first + i;
    if (recipe.loop) {
      at %= total;
      // The remainder keeps the sign of a negative position: with total 100, -30 stays -30 and
      // becomes 70 here.
      if (at < 0) at += total;
    } else if (at < 0) {
      continue;
    } else if (at >= total) {
      break;
    }
    const double t = double(i) / rate;
    // Vibrato bends this copy only, so the sweep in freq goes on undisturbed.
    double f = freq;
    if (layer.vibrato.depth > 0)
      f *= std::exp2(layer.vibrato.depth * std::sin(kTau * layer.vibrato.rate * t) / 12);
    phase += f / rate;
    phase -= std::floor(phase);
    freq *= glide;

    double v = oscillator(layer.wave, phase, layer.duty, noise, brown);
    if (flt.type != FilterType::None) {
      if (i % kFilterStride == 0) {
        filter.set(flt.type, cutoff, flt.q, rate);
        cutoff *= cutoff_glide;
      }
      v = filter.run(v);
    }
    if (layer.drive > 0) v = std::tanh(v * (1 + layer.drive)) * drive_norm;
    // The level swings between 1 - depth and 1, so tremolo only ever lowers it: depth 0.4 gives
    // 0.6 to 1.
    if (layer.tremolo.depth > 0)
      v *= 1 - layer.tremolo.depth * (0.5 + 0.5 * std::sin(kTau * layer.tremolo.rate * t));
    mix[at] += static_cast<float>(v * env.next(double(i)) * s.volume);
  }
  return true;
}

// Gives one sounding per repeat and note, so 3 repeats of 4 notes make 12. Jitter is drawn per
// repeat, which keeps the notes of one repeat together. The three draws happen even when their
// amounts are 0, so changing one amount leaves the other random values as they were.
std::vector<Sounding> soundings(const SoundRecipe& recipe, const Layer& layer, std::size_t index) {
  Noise jitter(recipe.seed * 7919 + index);
  static const std::vector<Note> kOneNote{Note{}};
  const std::vector<Note>& notes = layer.notes.empty() ? kOneNote : layer.notes;
  std::vector<Sounding> out;
  for (int r = 0; r < layer.repeat.count; ++r) {
    const Repeat& rp = layer.repeat;
    const double when = layer.start + r * rp.interval + rp.jitter * jitter.signed_unit();
    const double pitch = rp.pitch_jitter * jitter.signed_unit();
    const double volume = layer.volume * (1 - rp.volume_jitter * jitter.unit());
    for (const Note& n : notes) {
      const double start = when + n.at;
      double length = n.length > 0 ? n.length : layer.length;
      // Without a length from note or layer, the sounding lasts to the clip's end. A start past
      // the end makes this negative, and render() then skips it.
      if (length <= 0) length = recipe.length - start;
      // out.size() numbers the sounding within its layer, so repeats do not share the same noise.
      const std::uint64_t seed = (recipe.seed * 1000003ull + index) * 1000003ull + out.size();
      out.push_back({start, length, pitch + n.pitch, volume * n.volume, seed});
    }
  }
  return out;
}

}  // namespace

Pcm synthesise(const SoundRecipe& recipe, const Stopped& stopped) {
  std::vector<float> mix(
      static_cast<std::size_t>(std::max(1L, std::lround(recipe.length * recipe.rate))));
  for (std::size_t i = 0; i < recipe.layers.size(); ++i)
    for (const Sounding& s : soundings(recipe, recipe.layers[i], i))
      if (!render(mix, recipe, recipe.layers[i], s, stopped)) return {};

  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  // Quiet mixes are raised as well as loud ones lowered: with peak 0.9 the loudest sample lands at
  // about 29490. A silent mix takes 0 rather than dividing by zero.
  const double scale = peak > 0 ? recipe.peak * 32767 / peak : 0;
  Pcm pcm;
  pcm.rate = recipe.rate;
  pcm.samples.resize(mix.size());
  std::transform(mix.begin(), mix.end(), pcm.samples.begin(),
                 [&](float v) { return static_cast<std::int16_t>(std::lround(v * scale)); });
  return pcm;
}

}  // namespace engine
