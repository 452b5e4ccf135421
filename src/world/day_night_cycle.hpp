#pragma once
// The running time of day: a clock of game seconds whose first half is day and
// second half night. It sets the sun's intensity, the fog colour, the cameras'
// rendering path, the stars and the lamps, and shows the time on a label.
#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/text.hpp"

namespace game {

// The scene's lamps: every object tagged lightTag when the cycle starts.
struct LampLights {
  std::vector<engine::ObjectRef> lights;
  std::string lightTag = "light";

  void fields(engine::Fields& f);
  // Switched by activating their objects; lamps removed since are skipped.
  void switch_all(bool on);
};

// Whole hours, minutes and seconds of a number of seconds (hours go past 23).
struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0;
  static TimeOfDay of(float seconds);
  std::string text() const;  // "hh:mm:ss"
  bool operator==(const TimeOfDay&) const = default;
};

class DayNightCycle : public engine::Component {
  ENGINE_COMPONENT(DayNightCycle)
 public:
  static constexpr float kDay = 86400, kHalfDay = 43200;

  float time = 0;
  std::string currentTime = "00:00:00";
  engine::Ref<engine::Light> sun;
  engine::Ref<engine::Text> timeText;
  int days = 0;
  float intensity = 0;
  engine::Color fogDay{0.5f, 0.5f, 0.5f, 1};
  engine::Color fogNight{0, 0, 0, 1};
  int speed = 0;
  bool activeFog = false;
  bool day = false, night = false;
  LampLights lampLights;
  engine::ObjectRef star;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_update() override { ChangeTime(); }

  // Advances the clock by the frame and applies it.
  void ChangeTime();

 private:
  const std::string& label_of(const TimeOfDay& now);  // "hh:mm"
  void apply_day();
  void apply_night();
  void apply_fog();
  void set_paths(engine::RenderingPath path);

  engine::Ref<engine::Camera> fpsCamera, tpsCamera;
  engine::Ref<engine::AudioListener> listener;
  // The clock's texts change once a second or a minute: written only then.
  TimeOfDay shown_{-1, -1, -1};
  TimeOfDay labelled_at_{-1, -1, -1};
  std::string label_text_;
};

}  // namespace game
