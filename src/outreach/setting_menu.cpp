/*
 * Fills the settings controls from the platform when the panel starts and passes later choices
 * back to it. The resolutions member links the two directions: fill_resolutions copies the
 * screen's modes and lists them in that order, and SetResolution uses the chosen list index to
 * look up the same copy. Values shown at start go in without notification, so filling the panel
 * does not trigger the setters.
 */
#include "outreach/setting_menu.hpp"

#include "platform/core/class_info.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"

namespace game {

std::string resolution_text(const engine::Resolution& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height);
}

void SettingMenu::fields(engine::Fields& f) {
  f("audioMixer", audioMixer)("resolitionDropDown", resolitionDropDown);
  f("qualityDropDown", qualityDropDown)("volumeSlider", volumeSlider);
}

void SettingMenu::describe(engine::ClassBuilder& b) {
  b.on("SetResolution", &SettingMenu::SetResolution)
      .on("SetQuality", &SettingMenu::SetQuality)
      .on("SetVolume", &SettingMenu::SetVolume);
}

void SettingMenu::on_start() {
  fill_resolutions();
  show_platform_values();
}

void SettingMenu::fill_resolutions() {
  const engine::Screen& screen = engine::input().screen();
  // Copied before the early return, so listed() and SetResolution have the modes even without a
  // dropdown.
  resolutions = screen.resolutions;
  engine::Dropdown* list = resolitionDropDown.get();
  if (!list) return;
  // Read before clearing, as the fallback selection when no mode matches the screen size.
  const int before = list->value();
  list->clear_options();
  std::vector<std::string> entries;
  int current = -1;
  for (const engine::Resolution& r : resolutions) {
    // The index is taken before the push: with two entries already added, a match on the third
    // gives 2.
    if (r.width == screen.width && r.height == screen.height)
      current = static_cast<int>(entries.size());  // the last match wins
    entries.push_back(resolution_text(r));
  }
  list->add_options(entries);
  // Showing the current size is no choice: nothing may be switched by it.
  list->set_value_without_notify(current >= 0 ? current : before);
}

void SettingMenu::show_platform_values() {
  if (engine::Dropdown* q = qualityDropDown.get())
    q->set_value_without_notify(engine::quality().level());
  float db = 0;
  // The slider moves only if the mixer yields a volume; otherwise it keeps its present value.
  if (engine::Slider* v = volumeSlider.get();
      v && audioMixer && audioMixer->get_float("volume", db))
    v->set_value_without_notify(db);
}

void SettingMenu::SetResolution(int resolutionIndex) {
  if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) return;
  const engine::Resolution& r = resolutions[resolutionIndex];
  engine::Screen& screen = engine::input().screen();
  // Passes the current full-screen setting on, so choosing a size does not ask for another window
  // mode.
  screen.set_resolution(r.width, r.height, screen.full_screen);
}

void SettingMenu::SetQuality(int qualityIndex) { engine::quality().set_level(qualityIndex); }

void SettingMenu::SetVolume(float volume) {
  if (engine::AudioMixer* m = audioMixer.get()) m->set_float("volume", volume);
}

ENGINE_REGISTER_COMPONENT(SettingMenu);

}  // namespace game
