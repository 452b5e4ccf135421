/*
 * Turns a JSON description into a SoundRecipe and throws a LoadError at the first thing wrong.
 * Each JSON object gets its own Reader, which notes the keys it is asked for; finish() then
 * refuses the rest, so a key must be looked up before that call. The read_ functions follow the
 * nesting of the recipe and pass the path down, so that a message can name a field such as
 * layers[0].filter.cutoff. Fallbacks taken from a freshly made struct keep its defaults for absent
 * keys.
 */
#include "platform/audio/sound_recipe.hpp"

#include <limits>
#include <set>

#include "platform/data/scene_file.hpp"

namespace engine {

namespace {

constexpr double kBig = std::numeric_limits<double>::max();

// Reads one JSON object of a recipe; every key must be known, every number in range.
class Reader {
 public:
  // Keeps references to j and file, so both must outlive the Reader.
  Reader(const Json& j, std::string path, const std::string& file)
      : j_(j), path_(std::move(path)), file_(file) {
    if (!j.is_object()) throw error({}, "expected an object");
  }

  // An empty key blames the object itself. Path "layers[0]" with key "wave" gives
  // "layers[0].wave"; at the top level, where the path is empty, it is just "wave".
  LoadError error(const std::string& key, const std::string& problem) const {
    std::string field = path_;
    if (!key.empty()) field += (field.empty() ? "" : ".") + key;
    return LoadError(file_, {}, field, problem);
  }
  std::string path_of(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
  }

  // Marks the key as known even when it is absent. The typed getters come through here, which is
  // what lets finish() tell a read key from a stray one.
  const Json* find(const std::string& key) {
    used_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // The range binds only a value that is present, so a fallback may lie outside it. cutoffEnd
  // relies on this: a file may give 10 to 20000, while 0 is left to mean that none was given.
  double number(const std::string& key, double fallback, double min = 0, double max = kBig) {
    const Json* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) throw error(key, "expected a number");
    const double d = v->get<double>();
    if (d < min || d > max)
      throw error(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return d;
  }
  double required(const std::string& key, double min = 0, double max = kBig) {
    // number() would quietly return its fallback for a missing key, so presence is tested first.
    if (!j_.contains(key)) throw error(key, "is missing");
    return number(key, 0, min, max);
  }
  std::string text(const std::string& key) {
    const Json* v = find(key);
    if (!v) throw error(key, "is missing");
    if (!v->is_string()) throw error(key, "expected a text");
    return v->get<std::string>();
  }
  bool flag(const std::string& key, bool fallback) {
    const Json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw error(key, "expected true or false");
    return v->get<bool>();
  }

  // Unknown keys are most often misspelt ones: say so rather than ignore them.
  void finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.contains(it.key())) throw error(it.key(), "is not a recipe field");
  }

 private:
  const Json& j_;
  std::string path_;
  const std::string& file_;
  std::set<std::string> used_;
};

// Returns the value paired with the key's text. A value that is not a string fails like an unknown
// word, and by then the loop has gathered all the accepted names for the message.
template <class E>
E choose(Reader& r, const std::string& key, std::initializer_list<std::pair<const char*, E>> names,
         E fallback) {
  const Json* v = r.find(key);
  if (!v) return fallback;
  std::string list;
  for (const auto& [name, value] : names) {
    if (v->is_string() && *v == name) return value;
    list += (list.empty() ? "" : ", ") + std::string(name);
  }
  throw r.error(key, "expected one of " + list);
}

Envelope read_envelope(const Json& j, const std::string& path, const std::string& file) {
  Reader r(j, path, file);
  Envelope e;
  e.attack = r.number("attack", e.attack);
  e.decay = r.number("decay", e.decay);
  e.sustain = r.number("sustain", e.sustain, 0, 1);
  e.release = r.number("release", e.release);
  r.finish();
  return e;
}

Filter read_filter(const Json& j, const std::string& path, const std::string& file) {
  Reader r(j, path, file);
  Filter f;
  f.type = choose(r, "type",
                  {{"lowpass", FilterType::Lowpass},
                   {"highpass", FilterType::Highpass},
                   {"bandpass", FilterType::Bandpass}},
                  FilterType::None);
  // None is not among the accepted words, so it can only mean that the key was absent.
  if (f.type == FilterType::None) throw r.error("type", "is missing");
  f.cutoff = r.required("cutoff", 10, 20000);
  f.cutoff_end = r.number("cutoffEnd", 0, 10, 20000);
  // The lower limit keeps q away from zero, as the filter divides by it.
  f.q = r.number("q", f.q, 0.1, 30);
  r.finish();
  return f;
}

Wobble read_wobble(const Json& j, const std::string& path, const std::string& file) {
  Reader r(j, path, file);
  Wobble w;
  w.rate = r.required("rate", 0, 100);
  w.depth = r.required("depth", 0, 24);
  r.finish();
  return w;
}

Repeat read_repeat(const Json& j, const std::string& path, const std::string& file) {
  Reader r(j, path, file);
  Repeat p;
  // The range is tested before the fraction is cut off, so 2.9 becomes 2 and the count is still at
  // least 1.
  p.count = static_cast<int>(r.required("count", 1, 10000));
  p.interval = r.required("interval");
  p.jitter = r.number("jitter", 0);
  p.pitch_jitter = r.number("pitchJitter", 0, 0, 24);
  p.volume_jitter = r.number("volumeJitter", 0, 0, 1);
  r.finish();
  return p;
}

std::vector<Note> read_notes(const Json& j, const std::string& path, const std::string& file) {
  // No Reader exists for the list itself, so the error is built by hand with the list's own path.
  if (!j.is_array()) throw LoadError(file, {}, path, "expected a list of notes");
  std::vector<Note> notes;
  for (std::size_t i = 0; i < j.size(); ++i) {
    Reader r(j[i], path + "[" + std::to_string(i) + "]", file);
    Note n;
    n.at = r.required("at");
    n.length = r.number("length", 0);
    // 96 semitones are eight octaves, a factor of 256 in frequency either way.
    n.pitch = r.number("pitch", 0, -96, 96);
    n.volume = r.number("volume", 1, 0, 10);
    r.finish();
    notes.push_back(n);
  }
  return notes;
}

Layer read_layer(const Json& j, const std::string& path, const std::string& file) {
  Reader r(j, path, file);
  Layer l;
  l.wave = choose(r, "wave",
                  {{"sine", Wave::Sine},
                   {"triangle", Wave::Triangle},
                   {"square", Wave::Square},
                   {"saw", Wave::Saw},
                   {"noise", Wave::Noise},
                   {"brown", Wave::Brown}},
                  Wave::Sine);
  // The Sine fallback looks the same as a written "sine", so the key is looked up again to make it
  // compulsory.
  if (!r.find("wave")) throw r.error("wave", "is missing");
  l.start = r.number("start", 0);
  l.length = r.number("length", 0);
  l.volume = r.number("volume", 1, 0, 10);
  // The positive minimum matters: the sweep is computed from the ratio of end to start frequency,
  // which a zero would break.
  l.frequency = r.number("frequency", l.frequency, 0.01, 20000);
  l.frequency_end = r.number("frequencyEnd", 0, 0.01, 20000);
  l.duty = r.number("duty", l.duty, 0.01, 0.99);
  l.drive = r.number("drive", 0, 0, 100);
  if (const Json* v = r.find("envelope"))
    l.envelope = read_envelope(*v, r.path_of("envelope"), file);
  if (const Json* v = r.find("filter")) l.filter = read_filter(*v, r.path_of("filter"), file);
  if (const Json* v = r.find("vibrato")) l.vibrato = read_wobble(*v, r.path_of("vibrato"), file);
  if (const Json* v = r.find("tremolo")) l.tremolo = read_wobble(*v, r.path_of("tremolo"), file);
  // read_wobble allows depths up to 24, meant for vibrato in semitones. A tremolo depth is a
  // fraction of the level, and above 1 it would turn the level negative.
  if (l.tremolo.depth > 1) throw r.error("tremolo.depth", "must be between 0 and 1");
  if (const Json* v = r.find("notes")) l.notes = read_notes(*v, r.path_of("notes"), file);
  if (const Json* v = r.find("repeat")) l.repeat = read_repeat(*v, r.path_of("repeat"), file);
  r.finish();
  return l;
}

}  // namespace

SoundRecipe parse_sound_recipe(const Json& description, const std::string& file) {
  Reader r(description, {}, file);
  SoundRecipe s;
  s.file = file;
  s.name = r.text("name");
  if (s.name.empty()) throw r.error("name", "is empty");
  // Even the shortest length at the lowest rate, 0.001 s at 8000 Hz, still makes 8 samples.
  s.length = r.required("length", 0.001, 600);
  s.rate = static_cast<int>(r.number("rate", s.rate, 8000, 96000));
  s.peak = r.number("peak", s.peak, 0.01, 1);
  s.loop = r.flag("loop", false);
  // The upper limit is the largest 32-bit unsigned value, so the cast cannot overflow where
  // unsigned has 32 bits.
  s.seed = static_cast<unsigned>(r.number("seed", 1, 0, 4294967295.0));
  const Json* layers = r.find("layers");
  if (!layers) throw r.error("layers", "is missing");
  if (!layers->is_array() || layers->empty()) throw r.error("layers", "expected a list of layers");
  for (std::size_t i = 0; i < layers->size(); ++i)
    s.layers.push_back(read_layer((*layers)[i], "layers[" + std::to_string(i) + "]", file));
  r.finish();
  return s;
}

SoundRecipe read_sound_recipe(const std::filesystem::path& file) {
  return parse_sound_recipe(read_json_file(file), file.string());
}

}  // namespace engine
