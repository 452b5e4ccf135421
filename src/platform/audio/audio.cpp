/*
 * Keeps the list of what is sounding and tells the backend when to start and stop it. A sound
 * without a source gets a fresh id, goes to the backend and is entered in free_ with its remaining
 * seconds; on_advance counts those down, advances the sources, then passes on the listener's pose
 * and the gain. Sources and listeners are held as refs that can go null, so dead ones are swept
 * out along the way.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

Audio& audio() { return Engine::current().service<Audio>(); }

std::string_view sound_kind_name(SoundKind kind) {
  switch (kind) {
    case SoundKind::Source:
      return "source";
    case SoundKind::OneShot:
      return "one-shot";
    case SoundKind::AtPoint:
      return "at-point";
    case SoundKind::Effect:
      return "effect";
    case SoundKind::Music:
      return "music";
  }
  return "";
}

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {
  mixers_.emplace("Master", "Master");
}

// Creates the mixer on first request, where find_mixer returns null. References stay good as
// others are added, since map nodes do not move.
AudioMixer& Audio::mixer(std::string_view name) {
  auto it = mixers_.find(name);
  if (it == mixers_.end())
    it = mixers_.emplace(std::string(name), AudioMixer(std::string(name))).first;
  return it->second;
}

AudioMixer* Audio::find_mixer(std::string_view name) {
  auto it = mixers_.find(name);
  return it == mixers_.end() ? nullptr : &it->second;
}

// Must not be null: the gain is pushed at once, because a new backend has not been told it yet.
void Audio::set_backend(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  apply_gain();
}

std::unique_ptr<AudioBackend> Audio::take_backend() {
  std::unique_ptr<AudioBackend> taken = std::move(backend_);
  set_backend(std::make_unique<NullAudioBackend>());
  return taken;
}

NullAudioBackend* Audio::recorder() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void Audio::set_paused(bool paused) {
  paused_ = paused;
  apply_gain();
}

AudioListener* Audio::listener() const {
  AudioListener* first = nullptr;
  for (const Ref<AudioListener>& r : listeners_) {
    AudioListener* l = r.get();
    if (!l || !l->enabled() || &l->scene() != &current_scene()) continue;
    const SceneObject& o = l->object();
    if (o.marked_for_removal() || !o.active_in_hierarchy()) continue;
    // The lowest serial wins, whatever order the listeners registered in.
    if (!first || o.serial() < first->object().serial()) first = l;
  }
  return first;
}

void Audio::add_listener(AudioListener& l) {
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
  listeners_.emplace_back(l);
}

void Audio::remove_listener(AudioListener& l) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

VoiceId Audio::play_at_point(const std::string& clip, const Vec3& position, float volume) {
  const VoiceId id = next_voice_id();
  Voice v;
  v.clip = clip;
  v.kind = SoundKind::AtPoint;
  v.volume = volume;
  v.spatial = true;
  v.position = position;
  v.started_at = engine::time().time;
  backend_->start(id, v);
  free_[id] = {clips_.length(clip)};
  return id;
}

VoiceId Audio::play_free(const std::string& clip, SoundKind kind, float volume, bool loop) {
  const VoiceId id = next_voice_id();
  Voice v;
  v.clip = clip;
  v.kind = kind;
  v.volume = volume;
  v.loop = loop;
  v.started_at = engine::time().time;
  backend_->start(id, v);
  const double length = clips_.length(clip);  // warns of an unknown clip, looping or not
  // -1 keeps a loop out of the countdown in on_advance.
  free_[id] = {loop ? -1 : length};
  return id;
}

void Audio::stop_free(VoiceId id) {
  // An id that has already ended is no longer in free_, so the backend is not told to stop it
  // twice.
  if (free_.erase(id)) backend_->stop(id);
}

bool Audio::free_playing(VoiceId id) const { return free_.contains(id); }

void Audio::add_source(AudioSource& s) { sources_.emplace_back(s); }

void Audio::remove_source(AudioSource& s) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return r.get() == &s || !r; });
}

// Sounds run on unscaled time: slow motion slows them only through pitch.
void Audio::on_advance(double) {
  if (paused_) return;
  const double dt = engine::time().unscaled_delta_time;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  // Walks a copy, so a source added or removed during advance cannot invalidate the loop.
  for (auto& s : std::vector(sources_))
    if (AudioSource* src = s.get()) src->advance(dt);
  for (auto it = free_.begin(); it != free_.end();) {
    FreeVoice& v = it->second;
    // With 0.5 s left and steps of 0.2, the third step reaches -0.1 and ends the voice. One of
    // length 0 ends at the first step.
    if (v.left >= 0 && (v.left -= dt) <= 0) {
      backend_->stop(it->first);
      it = free_.erase(it);
    } else {
      ++it;
    }
  }
  if (const AudioListener* l = listener())
    backend_->set_listener(l->transform().position(), l->transform().rotation());
  // listener_volume is a plain field and mixers change without notice, so the gain is worked out
  // anew here.
  apply_gain();
}

void Audio::apply_gain() {
  // Only the Master mixer counts here: volume 0.5 with Master at -20 dB gives 0.5 × 0.1 = 0.05.
  const float gain = paused_ ? 0.f : std::clamp(listener_volume, 0.f, 1.f) * mixer().gain();
  backend_->set_master_gain(gain);
}

}  // namespace engine
