/*
 * Plays named clips by advancing one state per clip, firing clip events and fading weights. Clips
 * are data and states_ holds their progress, matched by name through sync_states, which must run
 * after clips change or a new clip cannot be found. Enabling adds the player to the animation
 * service, whose steps call advance; play, cross_fade and stop only set up the states that the
 * next step moves.
 */
#include "platform/anim/animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

void Codec<WrapMode>::read(const Json& j, WrapMode& v, const RefContext&) {
  const std::string s = j.is_string() ? j.get<std::string>() : "";
  // Names match exactly, case included; another value raises an error instead of falling back to a
  // default.
  if (s == "Once") {
    v = WrapMode::Once;
  } else if (s == "Loop") {
    v = WrapMode::Loop;
  } else if (s == "ClampForever") {
    v = WrapMode::ClampForever;
  } else {
    throw FieldError({}, "expected \"Once\", \"Loop\" or \"ClampForever\"");
  }
}

Json Codec<WrapMode>::write(WrapMode v, const RefContext&) {
  switch (v) {
    case WrapMode::Once:
      return "Once";
    case WrapMode::Loop:
      return "Loop";
    case WrapMode::ClampForever:
      return "ClampForever";
  }
  return "Once";
}

void AnimationClip::fields(Fields& f) {
  f("name", name)("length", length)("wrapMode", wrapMode)("events", events);
}

void Animation::fields(Fields& f) {
  f("clips", clips)("clip", clip)("playAutomatically", playAutomatically)("animateWhenNotVisible",
                                                                          animateWhenNotVisible);
  // Reading may have replaced the clips, so their states are matched again; writing leaves the
  // states untouched.
  if (f.reading()) sync_states();
}

void Animation::on_created() {
  animation_service();
  sync_states();
}

void Animation::on_enable() {
  animation_service().add(*this);
  if (playAutomatically && !clip.empty()) play();
}

void Animation::on_disable() {
  stop();
  // The service is reached through the engine, which may already be gone at shutdown.
  if (Engine::exists()) animation_service().remove(*this);
}

void Animation::sync_states() {
  // Only name, length and wrap mode are copied, so a clip that is playing keeps its time and
  // weight. A state whose clip was removed stays in the list.
  for (const auto& c : clips) {
    AnimationState* s = find(c.name);
    if (!s) s = &states_.emplace_back();
    s->name = c.name;
    s->length = c.length;
    s->wrap_mode = c.wrapMode;
  }
}

void Animation::add_clip(AnimationClip c) {
  std::erase_if(clips, [&](const AnimationClip& old) { return old.name == c.name; });
  clips.push_back(std::move(c));
  sync_states();
}

bool Animation::set_clip(std::string_view name) {
  if (!has_clip(name)) return false;
  clip = std::string(name);
  return true;
}

double Animation::clip_length(std::string_view name) const {
  const AnimationState* s = find(name);
  return s ? s->length : 0;
}

AnimationState* Animation::find(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationState* Animation::find(std::string_view name) const {
  return const_cast<Animation*>(this)->find(name);
}

AnimationState* Animation::find_or_warn(std::string_view name) {
  AnimationState* s = find(name);
  // An empty name, as when no default clip is set, fails without a warning.
  if (s || name.empty() || std::find(warned_.begin(), warned_.end(), name) != warned_.end())
    return s;
  warned_.emplace_back(name);
  log_warning("clip player on '" + object().name() + "' has no clip '" + std::string(name) + "'");
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) { return find(name); }
const AnimationState* Animation::state(std::string_view name) const { return find(name); }

bool Animation::play(PlayMode mode) { return play(clip, mode); }

// One layer: both modes stop every other clip.
bool Animation::play(std::string_view name, PlayMode) {
  AnimationState* s = find_or_warn(name);
  if (!s) return false;
  for (auto& other : states_)
    if (&other != s) stop(other.name);
  if (!s->enabled) s->time = 0;
  s->enabled = true;
  s->weight = 1;
  // Ends a running fade, which would otherwise pull the weight away from 1.
  s->fade_rate = 0;
  current_ = s->name;
  return true;
}

void Animation::cross_fade(std::string_view name, double fade_time, PlayMode mode) {
  AnimationState* s = find_or_warn(name);
  if (!s) return;
  if (fade_time <= 0) {
    play(name, mode);
    return;
  }
  // A clip still fading out is picked up where it is: at weight 0.4 it rises from 0.4 without
  // rewinding.
  if (!s->enabled) {
    s->enabled = true;
    s->time = 0;
    s->weight = 0;
  }
  s->fade_target = 1;
  // A fade of 0.25 gives a rate of 4, so steps of 0.1 move the weight by 0.4 each: 0, 0.4, 0.8,
  // then 1.
  s->fade_rate = static_cast<float>(1 / fade_time);
  for (auto& other : states_) {
    if (&other == s) continue;
    if (!other.enabled) {
      other.weight = 0;  // a held last pose gives way at once
      continue;
    }
    other.fade_target = 0;
    other.fade_rate = static_cast<float>(1 / fade_time);
  }
  current_ = s->name;
}

void Animation::stop() {
  for (auto& s : states_) stop(s.name);
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = find(name)) {
    s->enabled = false;
    s->time = 0;
    s->weight = 0;
    s->fade_rate = 0;
  }
}

bool Animation::is_playing() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s.enabled; });
}

bool Animation::is_playing(std::string_view name) const {
  const AnimationState* s = find(name);
  return s && s->enabled;
}

void Animation::step_state(AnimationState& s, double dt) {
  const double before = s.time;
  s.time += dt * s.speed;
  const auto c = std::find_if(clips.begin(), clips.end(),
                              [&](const AnimationClip& k) { return k.name == s.name; });
  const std::vector<ClipEvent> none;
  const auto& events = c != clips.end() ? c->events : none;
  const double len = s.length;
  if (s.wrap_mode == WrapMode::Loop && len > 0) {
    if (s.time >= len) {
      // With length 2, going from 1.9 by 0.3 reaches 2.2: events fire from 1.9 to 2, time becomes
      // 0.2, and events fire again up to 0.2. Starting at -1 puts an event at 0 inside the second
      // span.
      fire_clip_events(events, before, len, object());
      s.time = std::fmod(s.time, len);
      fire_clip_events(events, -1, s.time, object());
    } else {
      fire_clip_events(events, before, s.time, object());
    }
  } else {
    // ClampForever time runs on past the length, so the end of the event span is capped there.
    fire_clip_events(events, before, std::min(s.time, len), object());
    // A clip played once stops at its end and holds there, so that callers
    // waiting for "normalised time above 0.8" see it however long the frame.
    if (s.wrap_mode == WrapMode::Once && s.time >= len) {
      s.time = len;
      s.enabled = false;
      s.fade_rate = 0;
      return;
    }
  }
  // The enabled flag is checked again because a clip event may have stopped this clip.
  if (s.enabled && s.fade_rate > 0) {
    const float step = static_cast<float>(s.fade_rate * dt);
    if (s.weight < s.fade_target) {
      s.weight = std::min(s.fade_target, s.weight + step);
    } else {
      s.weight = std::max(s.fade_target, s.weight - step);
    }
    // The min and max above land exactly on the target, so an equality test is enough to end the
    // fade.
    if (s.weight == s.fade_target) s.fade_rate = 0;
    if (s.fade_target == 0 && s.weight <= 0) stop(s.name);
  }
}

void Animation::advance(double dt) {
  // The enabled flag is read as each index comes up, so an event that starts or stops a later clip
  // counts in this same step.
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].enabled) step_state(states_[i], dt);
}

}  // namespace engine
