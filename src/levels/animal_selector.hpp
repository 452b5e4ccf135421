#pragma once
// Pages through a row of display objects, one shown at a time, with the
// virtual buttons "Next" and "Prev": at most one change per selectInterval,
// the new one shown half a second after the press.
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class AnimalSelector : public engine::Component {
  ENGINE_COMPONENT(AnimalSelector)
 public:
  int currentWeapon = 0;
  std::vector<engine::ObjectRef> Weapons;
  std::vector<bool> HaveWeapons;
  float selectInterval = 2;
  engine::AudioClipRef switchsound;
  engine::Ref<engine::AudioSource> myaudioSource;
  bool canswitch = false;
  bool hideweapons = false;

  void playSwithSound();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_start() override;
  void on_update() override;
  void on_disable() override;

 private:
  int next_index() const;
  int previous_index() const;
  void change_to(int index);
  engine::Routine select(int index);
  engine::Routine hide_or_show(int index, bool hide);

  double nextselect = 2;
  int previousWeapon = 0;
  bool oldhideweapons = false;
  bool hiding_ = false;  // a hide or show routine is under way
};

}  // namespace game
