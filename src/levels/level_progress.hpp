#pragma once
// The hunt's progress display: the level played and the next, a slider that
// fills with the kills and one marker per animal to kill. When the kills reach
// the quota it stores the level's key and reports the level won, once a hunt.
// The game manager raises HuntBegins at the start of each hunt and the display
// prepares itself.
#include <cstdint>

#include "game/sniper_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/data/fields.hpp"

namespace engine {
class Animator;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class LevelProgress : public engine::Component {
  ENGINE_COMPONENT(LevelProgress)
 public:
  // Subscribed from the start: the display sits on a panel that is switched
  // off until the hunt is under way.
  LevelProgress() : huntBegins_(SniperManager::HuntBegins.add([this] { SetLevel(); })) {}
  ~LevelProgress() override { SniperManager::HuntBegins.remove(huntBegins_); }
  LevelProgress(const LevelProgress&) = delete;
  LevelProgress& operator=(const LevelProgress&) = delete;

  engine::Ref<engine::Text> text_1;
  engine::Ref<engine::Text> text_2;
  engine::Ref<engine::Image> bar_fill;
  engine::Ref<engine::Image> bar_Outline;
  engine::Ref<engine::Slider> levelProssecSlider;
  engine::Ref<engine::Image> circle_1;
  engine::Ref<engine::Image> circle_2;
  engine::Color color{1, 1, 1, 1};
  engine::Color backgroundColor{1, 1, 1, 1};
  bool LevelUpTime = false;
  engine::TemplateRef enemyCounter;
  engine::ObjectRef enemyCounterHolder;
  std::int32_t enemyToKill = 0;

  // Prepares the display for a new hunt (reads the selected level's quota).
  void SetLevel();
  // Animates the slider towards the last target plus amount.
  void UpdateProgress(float amount, float duration);
  // Stores the won level's key, reports the win and flushes the store.
  void LevelUP();

  int level_counter() const { return level; }
  int current_level() const { return currentLevel; }
  int next_level() const { return nextLevel; }

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_update() override;
  void on_late_update() override;

 private:
  engine::Routine fill(float from, float to, float duration);
  void write_level_texts(int shown);
  void paint();
  void make_markers();

  engine::Ref<engine::Animator> animator;
  int level = 0;
  float currentAmmount = 0;
  engine::RoutineHandle routine;
  engine::Ref<SniperManager> sniperManager;
  int currentLevel = 0;
  int nextLevel = 0;
  // Set by the level-up, cleared when a hunt starts: a won level is won once,
  // though the quota stays met in every later frame of the hunt.
  bool leveledUp_ = false;
  engine::EventList<>::Id huntBegins_;
};

// A test button on the display: nudges the slider.
class TestButton : public engine::Component {
  ENGINE_COMPONENT(TestButton)
 public:
  engine::Ref<LevelProgress> bar;
  void OnButtonClick() {
    if (bar) bar->UpdateProgress(0.1f, 0.1f);
  }
  static void describe(engine::ClassBuilder& b) {
    b.on("OnButtonClick", &TestButton::OnButtonClick);
  }
  void fields(engine::Fields& f) override { f("bar", bar); }
};

}  // namespace game
