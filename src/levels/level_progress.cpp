/*
 * Drives the display from the manager's kill count and turns a met quota into a stored win.
 * SetLevel has to run first, because it finds the manager, sets the slider's range and clears the
 * mark of the last win. After that on_update copies the kills to the slider and raises
 * LevelUpTime, which on_late_update takes down again before calling LevelUP. The slider has two
 * writers, on_update and the fill routine.
 */
#include "levels/level_progress.hpp"

#include <algorithm>
#include <string>

#include "economy/stored_keys.hpp"
#include "game/level_table.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/templates.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

void LevelProgress::describe(engine::ClassBuilder& b) {
  b.on("SetLevel", &LevelProgress::SetLevel).on("LevelUP", &LevelProgress::LevelUP);
}

void LevelProgress::fields(engine::Fields& f) {
  f("text_1", text_1)("text_2", text_2)("bar_fill", bar_fill)("bar_Outline", bar_Outline);
  f("levelProssecSlider", levelProssecSlider)("circle_1", circle_1)("circle_2", circle_2);
  f("color", color)("backgroundColor", backgroundColor)("LevelUpTime", LevelUpTime);
  f("enemyCounter", enemyCounter)("enemyCounterHolder", enemyCounterHolder);
  f("enemyToKill", enemyToKill);
}

void LevelProgress::on_created() { animator = object().get_component<engine::Animator>(); }

void LevelProgress::SetLevel() {
  LevelUpTime = false;
  leveledUp_ = false;
  if (!sniperManager) sniperManager = SniperManager::Instance;
  const int n = sniperManager ? sniperManager->levelManager.selected_level() : 0;
  engine::Slider* slider = levelProssecSlider.get();
  if (slider) slider->set_min_value(0);
  if (n > 0) {
    LevelManager::Level row = sniperManager->levelManager.level(n);
    // The slider's range comes from animalCount but the number of markers from targetCount, so the
    // two can differ if the level row makes them differ.
    if (slider) slider->set_max_value(static_cast<float>(row.animalCount));
    enemyToKill = row.targetCount;
  }
  // Must come after enemyToKill is set, since that is the number of markers made. With no level
  // selected it keeps the value it had.
  make_markers();
  level = 0;
  currentAmmount = 0;
  if (slider) slider->set_value(0);
  paint();
  write_level_texts(level);
  if (n > 0) {
    currentLevel = n;
    nextLevel = n + 1;
    write_level_texts(currentLevel);
  } else {
    // With no level selected the first text keeps the 0 written above, and only the second follows
    // currentLevel.
    nextLevel = currentLevel + 1;
    if (text_2) text_2->text = std::to_string(nextLevel);
  }
}

void LevelProgress::make_markers() {
  if (enemyCounter.empty()) return;
  for (int i = 0; i < enemyToKill; ++i)
    engine::instantiate(scene(), enemyCounter, enemyCounterHolder.get());
}

void LevelProgress::paint() {
  for (engine::Image* image : {circle_1.get(), circle_2.get(), bar_fill.get(), bar_Outline.get()})
    if (image) image->color = color;
  if (text_1) text_1->color = backgroundColor;
}

void LevelProgress::write_level_texts(int shown) {
  if (text_1) text_1->text = std::to_string(shown);
  if (text_2) text_2->text = std::to_string(shown + 1);
}

void LevelProgress::on_update() {
  if (!SniperManager::_GameStarted || SniperManager::GameEnd || !sniperManager) return;
  if (sniperManager->gameMode != GameMode::Playing) return;
  engine::Slider* slider = levelProssecSlider.get();
  // The test reads the value back from the slider after writing it: with a quota of 5, the fifth
  // kill makes value and maximum both 5. Without a slider, this method never raises LevelUpTime.
  if (slider) {
    slider->set_value(static_cast<float>(sniperManager->totallEnemyKilled));
    // A hunt already over (won, or lost) wins nothing more.
    if (slider->value() == slider->max_value() && !leveledUp_ && !sniperManager->hunt_over())
      LevelUpTime = true;
  }
  if (animator) {
    animator->set_bool("in", true);
    animator->set_bool("out", false);
  }
}

void LevelProgress::on_late_update() {
  if (!LevelUpTime) return;
  LevelUpTime = false;
  LevelUP();
}

void LevelProgress::LevelUP() {
  // LevelUP can also be called by name through describe, so the guard is needed here as well as in
  // on_update. It is set before the win is reported, so a call coming back during the report
  // returns at once.
  if (leveledUp_) return;
  leveledUp_ = true;
  // SetLevel resets this to 0, so a win on level 4 makes it 1 and the texts show 5 and 6.
  ++level;
  // From here on the display shows the level the win leads to.
  write_level_texts(currentLevel + level);
  UpdateProgress(-1, 0.2f);
  const int n = sniperManager ? sniperManager->levelManager.selected_level() : 0;
  if (n >= keys::kFirstKeyedLevel && n <= keys::kLastKeyedLevel)
    mark_present(keys::level_key(n), std::to_string(n));
  if (n > 0) SniperManager::OnLevelWon();
  // Comes last, so that the key stored above is included in the flush.
  engine::settings().flush();
}

// The old ramp is stopped first so that two never write the slider together. The new one starts
// from the last target, not from the value on show: a second step of 0.1 during the first runs
// from 0.1 to 0.2.
void LevelProgress::UpdateProgress(float amount, float duration) {
  routine.stop();
  const float from = currentAmmount;
  currentAmmount += amount;
  routine = start_routine(fill(from, currentAmmount, duration));
}

engine::Routine LevelProgress::fill(float from, float to, float duration) {
  // A ramp from the last target to the new one.
  for (double elapsed = 0; elapsed < duration;) {
    // Time is added before the write, so the first pass already moves the slider. With a duration
    // of 0.2 and frames of 0.05 it writes a quarter, a half, three quarters and the full step; a
    // longer last frame is capped at 1. A duration of 0 writes nothing.
    elapsed += engine::time().delta_time;
    const float t = std::min(1.0f, static_cast<float>(elapsed / duration));
    if (levelProssecSlider) levelProssecSlider->set_value(from + (to - from) * t);
    co_await engine::next_frame();
  }
}

ENGINE_REGISTER_COMPONENT(LevelProgress);
ENGINE_REGISTER_COMPONENT(TestButton);

}  // namespace game
