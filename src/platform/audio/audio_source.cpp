/*
 * Turns a component's settings and play calls into numbered voices on the audio backend, and keeps
 * its own clock of how far each has run. play and play_one_shot take a fresh id and start a voice.
 * advance then moves the clock, sends the current settings to the clip's voice and stops whatever
 * has run out, so the end of a sound is decided here by clip length and not asked of the backend.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::fields(Fields& f) {
  f("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnAwake", playOnAwake)(
      "mute", mute)("spatialBlend", spatialBlend)("minDistance", minDistance)("maxDistance",
                                                                              maxDistance);
}

void AudioSource::on_created() { audio(); }

void AudioSource::on_enable() {
  audio().add_source(*this);
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::on_disable() {
  stop();
  if (Engine::exists()) audio().remove_source(*this);
}

Voice AudioSource::voice(SoundKind kind, const std::string& clip_name, float volume_scale) const {
  Voice v;
  v.clip = clip_name;
  v.kind = kind;
  // The clamp comes before the scale, so a voice can still exceed 1: volume 3 at scale 2 gives 2.
  v.volume = mute ? 0 : std::clamp(volume, 0.f, 1.f) * volume_scale;
  v.pitch = pitch;
  v.loop = kind == SoundKind::Source && loop;
  // A switch, not a blend: 0.49 is heard flat, 0.5 is fully placed.
  v.spatial = spatialBlend >= 0.5f;
  v.position = transform().position();
  v.started_at = engine::time().time;
  return v;
}

void AudioSource::play() {
  if (clip.empty()) return;
  Audio& a = audio();
  // The old voice must end before voice_ is overwritten, since its id is the only handle for
  // stopping it.
  if (playing_) a.backend().stop(voice_);
  voice_ = a.next_voice_id();
  a.backend().start(voice_, voice(SoundKind::Source, clip.name, 1));
  playing_ = true;
  paused_ = false;
  time_ = 0;
}

void AudioSource::pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  audio().backend().set_paused(voice_, true);
}

void AudioSource::unpause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  audio().backend().set_paused(voice_, false);
}

void AudioSource::stop() {
  if (!Engine::exists()) return;
  AudioBackend& b = audio().backend();
  if (playing_) b.stop(voice_);
  for (const Shot& s : shots_) b.stop(s.id);
  shots_.clear();
  playing_ = paused_ = false;
  time_ = 0;
}

bool AudioSource::is_playing() const { return (playing_ && !paused_) || !shots_.empty(); }

void AudioSource::play_one_shot(const AudioClipRef& c, float volume_scale) {
  if (c.empty()) return;
  Audio& a = audio();
  const VoiceId id = a.next_voice_id();
  a.backend().start(id, voice(SoundKind::OneShot, c.name, volume_scale));
  shots_.push_back({id, c.length()});
}

void AudioSource::advance(double dt) {
  // A negative pitch counts as 0, so time stands still; dt 0.02 at pitch 1.5 moves 0.03.
  const double step = dt * std::max(0.f, pitch);
  AudioBackend& b = audio().backend();
  if (playing_ && !paused_) {
    const double length = clip.length();
    time_ += step;
    if (time_ >= length) {
      if (loop && length > 0) {
        // Keeps the overshoot: 2.5 into a 2-second clip becomes 0.5. Length 0 is kept out because
        // fmod by zero gives NaN.
        time_ = std::fmod(time_, length);
      } else if (!loop) {
        b.stop(voice_);
        playing_ = false;
        time_ = 0;
      }
    }
    if (playing_) b.update(voice_, voice(SoundKind::Source, clip.name, 1));
  }
  // Pausing holds only the clip; one-shots keep counting down, at the source's present pitch.
  for (Shot& s : shots_) s.left -= step;
  std::erase_if(shots_, [&](const Shot& s) {
    if (s.left > 0) return false;
    b.stop(s.id);
    return true;
  });
}

}  // namespace engine
