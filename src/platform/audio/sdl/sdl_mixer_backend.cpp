#include "platform/audio/sdl/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sdl/mixer_library.hpp"
#include "platform/audio/spatial.hpp"
#include "platform/core/log.hpp"

namespace engine::sdl {

namespace {

// A shot heard a quarter of a second late is worse than one not heard.
constexpr std::uint64_t kOneShotPatienceMs = 250;

int mixer_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 128)); }
Uint8 pan_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

}  // namespace

SdlMixerBackend::SdlMixerBackend(std::shared_ptr<SoundBank> bank)
    : device_(kChannels), bank_(std::move(bank)) {
  if (!bank_) bank_ = std::make_shared<SoundBank>();
  owner_.assign(std::max(0, device_.channels()), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
  if (device_.ok()) mixer().HaltChannel(-1);
}

bool SdlMixerBackend::owns(VoiceId id, int channel) const {
  return channel >= 0 && channel < int(owner_.size()) && owner_[channel] == id;
}

void SdlMixerBackend::start(VoiceId id, const Voice& voice) {
  if (!device_.ok()) return;
  stop(id);
  if (Chunk* c = chunk(voice)) {
    play(id, voice, *c, false);
  } else if (bank_->recipe(voice.clip)) {
    waiting_[id] = {voice, SDL_GetTicks64()};
  }
}

Chunk* SdlMixerBackend::chunk(const Voice& voice) {
  return chunks_.get(voice.clip, voice.pitch, bank_->ready_pcm(voice.clip).get(), device_);
}

void SdlMixerBackend::play(VoiceId id, const Voice& voice, Chunk& chunk, bool paused) {
  const int channel = mixer().PlayChannelTimed(-1, chunk.get(), voice.loop ? -1 : 0, -1);
  if (channel < 0 || channel >= int(owner_.size())) {
    if (!warned_full_) log_warning("Every sound channel is busy: sounds are left out");
    warned_full_ = true;
    return;
  }
  if (VoiceId previous = owner_[channel]) playing_.erase(previous);
  owner_[channel] = id;
  const Playing& p = playing_[id] = {voice, channel};
  apply(p);
  if (paused) mixer().Pause(channel);
}

void SdlMixerBackend::apply(const Playing& p) const {
  float volume = p.voice.volume;
  float pan = 0;
  if (p.voice.spatial) {
    const Placement at = place_sound(listener_, listener_rotation_, p.voice.position);
    volume *= at.gain;
    pan = at.pan;
  }
  mixer().Volume(p.channel, mixer_volume(volume));
  // Both at 255 takes the panning effect off the channel, as a reused channel needs.
  const auto [left, right] = pan_levels(pan);
  mixer().SetPanning(p.channel, pan_byte(left), pan_byte(right));
}

void SdlMixerBackend::stop(VoiceId id) {
  waiting_.erase(id);
  auto it = playing_.find(id);
  if (it == playing_.end()) return;
  if (owns(id, it->second.channel)) {
    mixer().HaltChannel(it->second.channel);
    owner_[it->second.channel] = 0;
  }
  playing_.erase(it);
}

void SdlMixerBackend::set_paused(VoiceId id, bool paused) {
  if (auto w = waiting_.find(id); w != waiting_.end()) w->second.paused = paused;
  auto it = playing_.find(id);
  if (it == playing_.end() || !owns(id, it->second.channel)) return;
  if (paused) {
    mixer().Pause(it->second.channel);
  } else {
    mixer().Resume(it->second.channel);
  }
}

void SdlMixerBackend::update(VoiceId id, const Voice& voice) {
  if (auto w = waiting_.find(id); w != waiting_.end()) w->second.voice = voice;
  auto it = playing_.find(id);
  if (it == playing_.end() || !owns(id, it->second.channel)) return;
  it->second.voice = voice;
  apply(it->second);
}

void SdlMixerBackend::set_listener(const Vec3& position, const Quat& rotation) {
  listener_ = position;
  listener_rotation_ = rotation;
  for (const auto& [id, p] : playing_)
    if (p.voice.spatial && owns(id, p.channel)) apply(p);
  start_ready();
}

// Called every frame by the audio service, so it also starts the voices that waited.
void SdlMixerBackend::set_master_gain(float gain) {
  const int volume = mixer_volume(gain);
  if (device_.ok() && volume != master_volume_) mixer().MasterVolume(volume);
  master_volume_ = volume;
  start_ready();
}

void SdlMixerBackend::start_ready() {
  const std::uint64_t now = SDL_GetTicks64();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const Waiting& w = it->second;
    if (Chunk* c = chunk(w.voice)) {
      const VoiceId id = it->first;
      const Waiting ready = w;
      it = waiting_.erase(it);
      play(id, ready.voice, *c, ready.paused);
    } else if (!w.voice.loop && now - w.since > kOneShotPatienceMs) {
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlMixerBackend::prepare_in_background(std::vector<std::string> first) {
  if (!device_.ok()) return;
  for (const std::string& name : bank_->names())
    if (std::find(first.begin(), first.end(), name) == first.end()) first.push_back(name);
  worker_ = std::jthread([this, order = std::move(first)](std::stop_token stop) {
    // Below the frame's threads: start-up is measured by the first frame, not the last sound.
    setpriority(PRIO_PROCESS, 0, 10);
    // Asked often enough that closing the game never waits out a long clip.
    const Stopped stopped = [&stop] { return stop.stop_requested(); };
    // Only the device's samples are kept: the synthesised ones would double what
    // the sounds hold, and other pitches are made from the device's.
    for (const std::string& name : order) {
      if (stop.stop_requested()) return;
      if (const auto pcm = bank_->make(name, stopped))
        chunks_.offer(name,
                      resample_for_device(*pcm, 1, device_.rate(), device_.output_channels()));
    }
  });
}

bool SdlMixerBackend::playing(VoiceId id) const {
  auto it = playing_.find(id);
  return it != playing_.end() && owns(id, it->second.channel) &&
         mixer().Playing(it->second.channel);
}

BackgroundClose::BackgroundClose(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)) {
  if (!backend_) return;
  thread_ = SDL_CreateThread(
      [](void* data) {
        static_cast<BackgroundClose*>(data)->backend_.reset();
        return 0;
      },
      "sound close", this);
  if (!thread_) backend_.reset();  // no thread: closed here and now
}

BackgroundClose::~BackgroundClose() {
  if (thread_) SDL_WaitThread(thread_, nullptr);
}

namespace {

// The device backend as it came up, or the null one with one warning.
std::unique_ptr<AudioBackend> no_sound(const std::string& why) {
  log_warning("No sound: " + why);
  return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<AudioBackend> use_or_fall_back(std::unique_ptr<SdlMixerBackend> backend,
                                               std::vector<std::string> first) {
  if (!backend || !backend->ok())
    return no_sound(backend ? backend->error() : std::string("no sound device"));
  backend->prepare_in_background(std::move(first));
  return backend;
}

}  // namespace

std::unique_ptr<AudioBackend> open_device_audio(std::shared_ptr<SoundBank> bank,
                                                std::vector<std::string> first) {
  return use_or_fall_back(std::make_unique<SdlMixerBackend>(std::move(bank)), std::move(first));
}

std::unique_ptr<OpeningAudioBackend> open_device_audio_in_background(
    std::shared_ptr<SoundBank> bank, std::vector<std::string> first,
    std::shared_future<bool> sdl_up) {
  // Why the device failed, written by the worker before the future is ready.
  auto failure = std::make_shared<std::string>();
  return std::make_unique<OpeningAudioBackend>(
      [bank = std::move(bank), failure, sdl_up]() -> std::unique_ptr<AudioBackend> {
        if (sdl_up.valid() && !sdl_up.get()) return nullptr;
        // On a thread of SDL's own: SDL frees what it keeps per thread only for those.
        struct Opening {
          std::shared_ptr<SoundBank> bank;
          std::unique_ptr<SdlMixerBackend> opened;
          std::string* failure;
        } job{bank, nullptr, failure.get()};
        SDL_Thread* t = SDL_CreateThread(
            [](void* data) {
              auto* j = static_cast<Opening*>(data);
              j->opened = std::make_unique<SdlMixerBackend>(j->bank);
              // Closed here: taking the sound system down waits for its device watcher,
              // a tenth of a second the first frame should not spend.
              if (!j->opened->ok()) {
                *j->failure = j->opened->error();
                j->opened.reset();
              }
              return 0;
            },
            "sound device", &job);
        if (!t) return nullptr;
        SDL_WaitThread(t, nullptr);
        return std::move(job.opened);
      },
      [first = std::move(first), failure](std::unique_ptr<AudioBackend> opened) {
        if (!opened) return no_sound(failure->empty() ? "no sound device" : *failure);
        // Only the worker above makes what arrives here.
        return use_or_fall_back(
            std::unique_ptr<SdlMixerBackend>(static_cast<SdlMixerBackend*>(opened.release())),
            first);
      });
}

}  // namespace engine::sdl
