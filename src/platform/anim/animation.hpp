#pragma once
// A clip player: named clips, each with a length, a wrap mode and events. Play
// stops the others; a cross-fade blends the new clip in over a fade time while
// the others fade out and stop. It animates whether or not its object is seen,
// so a weapon hidden while zooming still finishes its bolt and reload clips.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip_event.hpp"
#include "platform/core/component.hpp"
#include "platform/data/fields.hpp"

namespace engine {

// Once: stops at its end and holds its last pose at normalised time 1 until it
// is played or stopped again. Loop: starts over. ClampForever: holds its last
// frame, still playing.
enum class WrapMode { Once, Loop, ClampForever };

// Written by name: "Once", "Loop", "ClampForever".
template <>
struct Codec<WrapMode> {
  static void read(const Json& j, WrapMode& v, const RefContext&);
  static Json write(WrapMode v, const RefContext&);
};

struct AnimationClip {
  std::string name;
  double length = 1;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<ClipEvent> events;
  void fields(Fields& f);
};

// One clip's playing state.
struct AnimationState {
  std::string name;
  double length = 1;
  WrapMode wrap_mode = WrapMode::Once;
  double time = 0;  // seconds
  float speed = 1;
  float weight = 0;
  bool enabled = false;  // playing
  double normalized_time() const { return length > 0 ? time / length : 0; }
  void set_normalized_time(double t) { time = t * length; }

 private:
  friend class Animation;
  float fade_target = 0;
  float fade_rate = 0;  // weight per second; 0: no fade running
};

enum class PlayMode { StopSameLayer, StopAll };

class Animation : public Component {
  ENGINE_COMPONENT(Animation)

 public:
  static constexpr double kDefaultFade = 0.3;
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip
  bool playAutomatically = true;
  // Kept for scene data and for the components that ask for it; every clip
  // player animates unseen.
  bool animateWhenNotVisible = false;

  void fields(Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_disable() override;

  bool has_clip(std::string_view name) const { return find(name) != nullptr; }
  void add_clip(AnimationClip c);
  // The default clip; the name must be a clip of this player.
  bool set_clip(std::string_view name);

  // A clip already playing goes on from where it is; one that ended or was
  // stopped starts from its beginning; stopping rewinds. An unknown clip is
  // left alone: false, and one warning a name.
  bool play(PlayMode mode = PlayMode::StopSameLayer);
  bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  void cross_fade(std::string_view name, double fade_time = kDefaultFade,
                  PlayMode mode = PlayMode::StopSameLayer);
  void stop();
  void stop(std::string_view name);
  bool is_playing() const;
  bool is_playing(std::string_view name) const;
  // The current clip is the default one: what play() plays and what game code
  // sets to make a clip current.
  const std::string& current_clip() const { return clip; }
  double clip_length(std::string_view name) const;
  // The clip started or faded in last.
  const std::string& last_played() const { return current_; }

  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;

  // One animation step; the animation service calls it.
  void advance(double dt);

 private:
  AnimationState* find(std::string_view name);
  const AnimationState* find(std::string_view name) const;
  void sync_states();
  AnimationState* find_or_warn(std::string_view name);
  void step_state(AnimationState& s, double dt);
  std::vector<AnimationState> states_;
  std::string current_;
  std::vector<std::string> warned_;
};

}  // namespace engine
