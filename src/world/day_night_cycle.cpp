/*
 * Moves a clock through an 86400-second day and derives the scene's lighting from it. on_start
 * gathers the tagged lamps; each update then advances the clock, works out the intensity and
 * applies the day or night half. The sun and the fog read that intensity, so they come last. The
 * halves are reapplied on every update, so a camera enabled later still gets its rendering path.
 */
#include "world/day_night_cycle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/core/numeric.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/render/render_settings.hpp"

namespace game {

using namespace engine;

void LampLights::fields(Fields& f) { f("lights", lights)("lightTag", lightTag); }

void LampLights::switch_all(bool on) {
  for (const ObjectRef& lamp : lights)
    if (SceneObject* o = lamp.get()) o->set_active(on);
}

// Drops the fraction and counts negative time as zero: 3725.9 becomes 3725, which is 1 h, 62 % 60
// = 2 min and 5 s.
TimeOfDay TimeOfDay::of(float seconds) {
  const long whole = static_cast<long>(std::max(0, truncate_to_int(seconds)));
  return {static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
          static_cast<int>(whole % 60)};
}

std::string TimeOfDay::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
  return buf;
}

void DayNightCycle::fields(Fields& f) {
  f("time", time)("currentTime", currentTime)("sun", sun)("timeText", timeText)("days", days)(
      "intensity", intensity)("fogDay", fogDay)("fogNight", fogNight)("speed", speed)(
      "activeFog", activeFog)("day", day)("night", night)("lampLights", lampLights)(
      "fpsCamera", fpsCamera)("tpsCamera", tpsCamera)("listener", listener)("star", star);
}

void DayNightCycle::on_start() {
  // The list is also a loaded field; without emptying it, a lamp both listed and tagged would be
  // held twice.
  lampLights.lights.clear();
  for (SceneObject* o : scene().find_all_with_tag(lampLights.lightTag))
    lampLights.lights.emplace_back(o);
  day = true;
  night = false;
}

void DayNightCycle::ChangeTime() {
  time += static_cast<float>(engine::time().delta_time) * static_cast<float>(speed);
  if (time > kDay) {
    time = 0;
    days = saturating_add(days, 1);
  }
  const TimeOfDay now = TimeOfDay::of(time);
  // shown_ starts at -1 in each part, which of() cannot return, so the first update writes the
  // text.
  if (now != shown_) {
    currentTime = now.text();
    shown_ = now;
  }
  // Falls from 1 at time 0 through 0 at the half-day to -1 at the end. The intensity so climbs
  // from 1 to 2 by day and drops from 2 to 0 by night: at 75600, a is -0.75 and the intensity 0.5.
  const float a = (kHalfDay - time) / kHalfDay;
  if (time < kHalfDay) {
    intensity = 2 - a;
    apply_day();
  } else {
    intensity = 2 * a + 2;
    apply_night();
    if (Text* label = timeText.get()) label->text = label_of(now);
  }
  if (Light* s = sun.get()) s->intensity = intensity;
  // Both halves: the day keeps the day's colour, rather than the night's last one.
  apply_fog();
}

const std::string& DayNightCycle::label_of(const TimeOfDay& now) {
  if (now.hours != labelled_at_.hours || now.minutes != labelled_at_.minutes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", now.hours, now.minutes);
    label_text_ = buf;
    labelled_at_ = now;
  }
  return label_text_;
}

void DayNightCycle::apply_day() {
  set_paths(RenderingPath::UsePlayerSettings);
  Camera* tps = tpsCamera.get();
  // This runs on every day update, so a listener is added only while the object has none.
  if (tps && tps->enabled() && !tps->object().get_component<AudioListener>())
    listener.reset(&tps->object().add_component<AudioListener>());
  if (SceneObject* s = star.get()) s->set_active(false);
  day = true;
  night = false;
  lampLights.switch_all(false);
}

void DayNightCycle::apply_night() {
  set_paths(RenderingPath::VertexLit);
  if (SceneObject* s = star.get()) s->set_active(true);
  day = false;
  night = true;
  lampLights.switch_all(true);
}

void DayNightCycle::apply_fog() {
  if (!activeFog) return;
  // By day the intensity is at least 1, so k stays 1 and gives fogDay. At night the blend starts
  // below 1, past 64800 s: 0.5 gives k = 0.25, a quarter of the way from fogNight to fogDay.
  const float k = std::clamp(intensity * intensity, 0.0f, 1.0f);
  RenderSettings& rs = render_settings(scene());
  rs.fogColor = {fogNight.r + (fogDay.r - fogNight.r) * k, fogNight.g + (fogDay.g - fogNight.g) * k,
                 fogNight.b + (fogDay.b - fogNight.b) * k,
                 fogNight.a + (fogDay.a - fogNight.a) * k};
}

void DayNightCycle::set_paths(RenderingPath path) {
  for (Camera* cam : {fpsCamera.get(), tpsCamera.get()})
    if (cam && cam->enabled()) cam->renderingPath = path;
}

ENGINE_REGISTER_COMPONENT(DayNightCycle);

}  // namespace game
