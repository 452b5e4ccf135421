#pragma once
// The settings panel: fills the resolution list from the device's modes and
// applies resolution, quality and volume as they are chosen. Nothing is stored:
// each start of the game begins with the platform's own values.
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/input/screen.hpp"

namespace engine {
class Dropdown;
class Slider;
}  // namespace engine

namespace game {

class SettingMenu : public engine::Component {
  ENGINE_COMPONENT(SettingMenu)
 public:
  engine::AudioMixerRef audioMixer;
  engine::Ref<engine::Dropdown> resolitionDropDown;
  // Optional: shown at the platform's level and volume when the panel starts, so a
  // scene reload does not show choices that are no longer the ones in force.
  engine::Ref<engine::Dropdown> qualityDropDown;
  engine::Ref<engine::Slider> volumeSlider;

  void fields(engine::Fields& f) override;
  static void describe(engine::ClassBuilder& b);
  void on_start() override;

  void SetResolution(int resolutionIndex);
  void SetQuality(int qualityIndex);
  void SetVolume(float volume);

  const std::vector<engine::Resolution>& listed() const { return resolutions; }

 private:
  void fill_resolutions();
  void show_platform_values();
  std::vector<engine::Resolution> resolutions;
};

// "1280 x 720"
std::string resolution_text(const engine::Resolution& r);

}  // namespace game
