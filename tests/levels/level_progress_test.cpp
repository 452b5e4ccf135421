/*
 * Follows a level from the kills that win it to the button that the win unlocks. The progress
 * display reads the manager's kill total each frame, moves its slider, and at the quota ends the
 * hunt and stores a key; the level panel later reads those keys to decide which buttons can be
 * pressed. The settings store must therefore be installed before either of them runs, and a level
 * must be chosen before Playe. The last tests cover the load check that refuses a scene whose
 * pools cannot supply a level's quota.
 */
#include "levels/level_progress.hpp"

#include <memory>
#include <string>

#include "economy/stored_keys.hpp"
#include "levels/level_check.hpp"
#include "levels/level_manager_sniper.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::LevelProgress;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::pool;

namespace {

// Counts what the display writes and flushes.
class CountingStore final : public SettingsStore {
 public:
  int get_int(std::string_view k, int d) override { return m_.get_int(k, d); }
  std::optional<std::string> get_text(std::string_view k) override { return m_.get_text(k); }
  void set_int(std::string_view k, int v) override { m_.set_int(k, v); }
  void set_text(std::string_view k, std::string_view v) override {
    // Counts each call, even one that writes the value already there, so a display that saved
    // again every frame would be noticed.
    ++*texts;
    m_.set_text(k, v);
  }
  bool has_key(std::string_view k) override { return m_.has_key(k); }
  void delete_key(std::string_view k) override { m_.delete_key(k); }
  void flush() override { ++*flushes; }
  void open_changes() override {}
  // Writes go straight into the memory store, so there is no pending batch: opening and dropping
  // do nothing, and keeping reports success.
  bool keep_changes() override { return true; }
  void drop_changes() override {}
  // Shared pointers, because the store itself is handed over to the settings; a test keeps its own
  // copies and can go on reading the counts.
  std::shared_ptr<int> texts = std::make_shared<int>(0);
  std::shared_ptr<int> flushes = std::make_shared<int>(0);

 private:
  MemoryStore m_;
};

struct Progress : Hunt {
  LevelProgress* progress = nullptr;
  Slider* slider = nullptr;
  Text* t1 = nullptr;
  Text* t2 = nullptr;
  SceneObject* holder = nullptr;
  std::shared_ptr<int> texts, flushes;

  void SetUp() override {
    Hunt::SetUp();
    auto store = std::make_unique<CountingStore>();
    // Must be copied before the move below, after which the local pointer is empty.
    texts = store->texts;
    flushes = store->flushes;
    install_settings(std::move(store));
    add_animal_templates({"Buffelo"});
    Templates::instance().add("Marker", {{"name", "Marker"}});
    load({pool("Buffelo", 2)});
    SceneObject& o = e.scene().create_object("LevelProgress");
    slider = &e.scene().create_object("Slider", &o).add_component<Slider>();
    t1 = &e.scene().create_object("Text1", &o).add_component<Text>();
    t2 = &e.scene().create_object("Text2", &o).add_component<Text>();
    holder = &e.scene().create_object("Markers", &o);
    // Added last, with its fields filled in right away, so no frame runs while the slider, texts
    // or marker holder are still unset.
    progress = &o.add_component<LevelProgress>();
    progress->levelProssecSlider = slider;
    progress->text_1 = t1;
    progress->text_2 = t2;
    progress->enemyCounter = {"Marker"};
    progress->enemyCounterHolder = holder;
  }

  // Chooses the level, presses Play and waits for the view to reach the rig.
  void hunt(int level) {
    manager->ActivateLevel(level);
    run(1);
    manager->Playe();
    // Three seconds pass the change of view at about 2.8, when HuntBegins prepares the display;
    // kills set earlier would meet an unprepared one.
    run(3);
  }
  // Sets the running total and does not add to it, then gives the display one frame to react.
  void kills(int n) {
    manager->totallEnemyKilled = n;
    e.step(game::testing::kFrame);
  }
};

// Level 3 is won with 20 kills, which gives both the number of markers and the slider's upper end.
// The two texts name the level played and the one after it.
TEST_F(Progress, SetLevelForLevelThreeShowsThreeAndFourWithTwentyMarkers) {
  hunt(3);
  EXPECT_EQ(t1->text, "3");
  EXPECT_EQ(t2->text, "4");
  EXPECT_EQ(holder->child_count(), 20);
  EXPECT_EQ(slider->max_value(), 20);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(progress->next_level(), 4);
}

struct Quota : Progress, ::testing::WithParamInterface<std::pair<int, bool>> {};

// The key, the end of the hunt and the flush belong together: below the quota none of them may
// happen, from the quota on all three.
TEST_P(Quota, IsMetAtTheLevelsAnimalCountAndAboveIt) {
  const auto [killed, won] = GetParam();
  hunt(1);
  kills(killed);
  EXPECT_EQ(game::is_present("KEY_1"), won);
  EXPECT_EQ(manager->hunt_over(), won);
  EXPECT_EQ(*flushes, won ? 1 : 0);
}
// One below, exactly at and one above level 1's quota of 10. The last pair matters when two
// animals die in the same frame and the total skips 10.
INSTANTIATE_TEST_SUITE_P(Kills, Quota,
                         ::testing::Values(std::pair{9, false}, std::pair{10, true},
                                           std::pair{11, true}));

// The quota stays met in each later frame, so the display has to remember that it has already
// reported; otherwise the write count would grow by one a frame.
TEST_F(Progress, AWonLevelOneWritesItsKeyOnceAndReportsOnce) {
  hunt(1);
  kills(10);
  EXPECT_EQ(settings().get_text("KEY_1").value_or(""), "1");
  run(2);  // 120 more frames with the quota still met
  EXPECT_EQ(*texts, 1);
  EXPECT_EQ(*flushes, 1);
  EXPECT_EQ(progress->level_counter(), 1);
  EXPECT_EQ(t1->text, "2") << "the display moves on to the level the win leads to";
}

// No level follows 16, so there is nothing for a key to unlock, yet the win still ends the hunt
// and flushes the settings once.
TEST_F(Progress, WinningTheLastLevelReportsTheWinAndStoresNoKey) {
  hunt(16);
  kills(100);
  EXPECT_TRUE(manager->hunt_over());
  EXPECT_EQ(*texts, 0);
  EXPECT_FALSE(game::is_present("KEY_16"));
  EXPECT_EQ(*flushes, 1);
}

// The total reaches the quota, but with GameEnd set the display ignores it entirely: even the
// slider stays where it was.
TEST_F(Progress, KillsAfterTheGameEndedCountNothing) {
  hunt(1);
  SniperManager::GameEnd = true;
  kills(10);
  EXPECT_FALSE(game::is_present("KEY_1"));
  EXPECT_EQ(slider->value(), 0);
  SniperManager::GameEnd = false;
}

TEST_F(Progress, ANewHuntPreparesTheDisplayAgainAndCanBeWonAgain) {
  hunt(1);
  kills(10);
  // The total is cleared before the event is raised; left at 10 it would meet the quota again as
  // soon as the next frame ran.
  manager->totallEnemyKilled = 0;
  SniperManager::HuntBegins.raise();
  // Checked without running a frame, so the handler must reset the display during the raise
  // itself. The text returns from 2 to 1 because level 1 is still the one selected.
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(t1->text, "1");
  EXPECT_EQ(progress->level_counter(), 0);
}

// The ramp takes several frames: after 0.05 seconds the slider is between 0 and 0.1, and after
// 0.15 it rests at 0.1 without overshooting.
TEST_F(Progress, TheTestButtonRampsTheSliderOutsideAHunt) {
  slider->set_max_value(1);
  auto& button = e.scene().create_object("Test").add_component<game::TestButton>();
  button.bar = progress;
  button.OnButtonClick();
  run(0.05);
  EXPECT_GT(slider->value(), 0);
  EXPECT_LT(slider->value(), 0.1f);
  run(0.1);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

// The level panel: buttons of levels 2 to 16 on two rows.
struct Panel : Hunt {
  // Levels 1 to 8 go under Panel and 9 to 16 under Panel_1, the layout that button_path expects.
  // The skipped number gets no object at all; 0 skips none.
  SceneObject& make_panel(int skip = 0) {
    SceneObject& panel = e.scene().create_object("LevelPanel");
    SceneObject& row1 = e.scene().create_object("Panel", &panel);
    SceneObject& row2 = e.scene().create_object("Panel_1", &panel);
    for (int n = 1; n <= 16; ++n) {
      if (n == skip) continue;
      e.scene()
          .create_object("Level_" + std::to_string(n), n <= 8 ? &row1 : &row2)
          .add_component<Button>();
    }
    return panel;
  }
  // Follows the path without null checks, so it may only be asked about a level whose button
  // exists.
  static bool usable(SceneObject& panel, int n) {
    return panel.find(game::LevelManagerSniper::button_path(n))
        ->get_component<Button>()
        ->interactable;
  }
};

// Keys for levels 1 and 10 must open exactly 2 and 11. The gap between them shows that each button
// depends on its direct predecessor alone, not on the highest level won.
TEST_F(Panel, ALevelIsUsableOnceTheOneBeforeItHasBeenWon) {
  install_settings(std::make_unique<MemoryStore>());
  game::mark_present("KEY_1", "1");
  game::mark_present("KEY_10", "10");
  SceneObject& panel = make_panel();
  // Added only after the keys are stored and the buttons exist, since no frame runs before the
  // check.
  panel.add_component<game::LevelManagerSniper>();
  for (int n = 2; n <= 16; ++n) EXPECT_EQ(usable(panel, n), n == 2 || n == 11) << n;
}

TEST_F(Panel, AMissingButtonIsSkippedWithOneLine) {
  install_settings(std::make_unique<MemoryStore>());
  SceneObject& panel = make_panel(9);
  auto& locks = panel.add_component<game::LevelManagerSniper>();
  EXPECT_EQ(locks.button(9), nullptr);
  // Level 10 comes after the gap, so this shows that the missing button did not stop the locks
  // behind it from being set.
  EXPECT_FALSE(usable(panel, 10));
  int lines = 0;
  for (const LogLine& l : Log::instance().lines())
    lines += l.text.find("Panel_1/Level_9") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace

namespace {

// Level 1 passes, as its pools hold far more than its ten animals, so the check goes on to level 2
// and stops at Bear, the first name without a pool.
TEST_F(Hunt, ALevelThatCannotBeWonIsALoadErrorNamingIt) {
  add_animal_templates({"Buffelo", "Cheetah", "Gazelle"});
  load({pool("Buffelo", 20), pool("Cheetah", 20), pool("Gazelle", 20)});
  try {
    game::check_levels_can_be_won(e.scene(), "hunt.json");
    FAIL() << "level 2 has animals without pools";
  } catch (const LoadError& err) {
    EXPECT_EQ(err.problem(), "level 2 has no pool of Bear");
    EXPECT_EQ(err.file(), "hunt.json");
  }
}

// Each animal has a pool, but three pools of 3 hold 9 copies together, one short of the 10 that
// level 1 needs.
TEST_F(Hunt, PoolsTooSmallForTheQuotaAreALoadError) {
  add_animal_templates({"Buffelo", "Cheetah", "Gazelle"});
  load({pool("Buffelo", 3), pool("Cheetah", 3), pool("Gazelle", 3)});
  EXPECT_THROW(
      {
        try {
          game::check_levels_can_be_won(e.scene(), "hunt.json");
        } catch (const LoadError& err) {
          EXPECT_EQ(err.problem(), "level 1 needs 10 animals; its pools hold 9");
          // Passed on after the message has been checked, because the surrounding EXPECT_THROW has
          // to see the exception as well.
          throw;
        }
      },
      LoadError);
}

}  // namespace
