/*
 * Each frame polls the buttons, and an accepted press only moves the index, plays the sound and
 * starts a routine; the objects are switched later, when that routine's wait is over. Hiding and
 * showing run on a second routine, started when the wanted state differs from the last one carried
 * out. Both routines read the object list after their wait, so they act on it as it stands then.
 */
#include "levels/animal_selector.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"

namespace game {

namespace {
// Shorter than the default selectInterval of 2, so one change is on show before the next press is
// accepted. Setting the interval below 0.5 would let routines overlap.
constexpr double kShowDelay = 0.5;
constexpr double kHideDelay = 0.15;

// The bounds are tested before the element is read, so -1 or an empty list gives false.
bool allowed(const std::vector<bool>& have, int i) {
  return i >= 0 && i < static_cast<int>(have.size()) && have[static_cast<std::size_t>(i)];
}
}  // namespace

void AnimalSelector::describe(engine::ClassBuilder& b) {
  b.on("playSwithSound", &AnimalSelector::playSwithSound);
}

void AnimalSelector::fields(engine::Fields& f) {
  f("currentWeapon", currentWeapon)("Weapons", Weapons)("HaveWeapons", HaveWeapons);
  f("selectInterval", selectInterval)("nextselect", nextselect)("previousWeapon", previousWeapon);
  f("switchsound", switchsound)("myaudioSource", myaudioSource)("canswitch", canswitch);
  f("hideweapons", hideweapons)("oldhideweapons", oldhideweapons);
}

void AnimalSelector::on_created() {
  for (const engine::ObjectRef& w : Weapons)
    if (w) w->set_active(false);
  canswitch = true;
  currentWeapon = 0;
  HaveWeapons.assign(Weapons.size(), true);
}

void AnimalSelector::on_start() { start_routine(select(currentWeapon)); }

// Routines end with the object; a hide or show cut short is begun again.
void AnimalSelector::on_disable() { hiding_ = false; }

void AnimalSelector::playSwithSound() {
  if (myaudioSource) myaudioSource->play_one_shot(switchsound, 1);
}

void AnimalSelector::on_update() {
  engine::Input& in = engine::input();
  const bool may = engine::time().time > nextselect && canswitch && !hideweapons;
  if (may && in.get_button_down("Next")) {
    nextselect = engine::time().time + selectInterval;
    change_to(next_index());
  } else if (may && in.get_button_down("Prev")) {
    nextselect = engine::time().time + selectInterval;
    change_to(previous_index());
  }
  // oldhideweapons changes only when the routine ends, so without hiding_ a new routine would
  // start in every frame of the wait. If hideweapons flips back meanwhile, the running routine
  // still finishes with its own value, and the next update starts the opposite one.
  if (hideweapons != oldhideweapons && !hiding_) {
    hiding_ = true;
    start_routine(hide_or_show(currentWeapon, hideweapons));
  }
}

// With four entries all allowed, 1 leads to 2, while 3 finds nothing after it and wraps to 0.
int AnimalSelector::next_index() const {
  for (int i = currentWeapon + 1; i < static_cast<int>(HaveWeapons.size()); ++i)
    if (allowed(HaveWeapons, i)) return i;
  return 0;
}

// From 0 with four entries the search starts at 3. With an empty list it starts at -1, the loop is
// skipped and the result is 0.
int AnimalSelector::previous_index() const {
  const int from =
      currentWeapon <= 0 ? static_cast<int>(HaveWeapons.size()) - 1 : currentWeapon - 1;
  for (int i = from; i >= 0; --i)
    if (allowed(HaveWeapons, i)) return i;
  return 0;
}

void AnimalSelector::change_to(int index) {
  previousWeapon = currentWeapon;
  currentWeapon = index;
  // A search that finds no other entry can return the current index; then there is neither sound
  // nor routine.
  if (previousWeapon == currentWeapon) return;
  playSwithSound();
  start_routine(select(currentWeapon));
}

// Every entry but the new one goes off, so an earlier change cut short (the
// panel switched off meanwhile) never leaves a second one shown.
engine::Routine AnimalSelector::select(int index) {
  // The index is fixed at the press but hideweapons is read after the wait, so a hide requested in
  // between keeps the new object off as well.
  co_await engine::wait_seconds(kShowDelay);
  for (int i = 0; i < static_cast<int>(Weapons.size()); ++i)
    if (const engine::ObjectRef& w = Weapons[static_cast<std::size_t>(i)])
      w->set_active(i == index && !hideweapons);
}

engine::Routine AnimalSelector::hide_or_show(int index, bool hide) {
  co_await engine::wait_seconds(kHideDelay);
  if (index >= 0 && index < static_cast<int>(Weapons.size()))
    if (const engine::ObjectRef& w = Weapons[static_cast<std::size_t>(index)]) w->set_active(!hide);
  // Reached even when the index has no object; otherwise on_update would keep finding the two
  // flags different and start this routine again and again.
  oldhideweapons = hide;
  hiding_ = false;
}

ENGINE_REGISTER_COMPONENT(AnimalSelector);

}  // namespace game
