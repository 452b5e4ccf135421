// Sharing through the runtime bridge, the store pages, and the other-games panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outreach/other_games.hpp"
#include "outreach/share_and_rate.hpp"
#include "outreach/store_pages.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/device/address_opener.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/runtime_bridge.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;
using engine::BridgeArgs;
using engine::BridgeObject;
using engine::BridgeValue;

// Strings are shown in quotes, objects as # and their id, and other values as a dash, so a
// recorded call tells a text from a handle.
std::string show(const BridgeValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return '"' + *s + '"';
  if (auto* o = std::get_if<BridgeObject>(&v)) return "#" + std::to_string(o->id);
  return "-";
}
std::string show(const BridgeArgs& args) {
  std::string out;
  // The comma depends on whether anything has been written yet, which works because no shown value
  // is empty.
  for (auto& a : args) out += (out.empty() ? "" : ",") + show(a);
  return out;
}

// Passes every call on to the desktop bridge and writes it down; may fail one step.
class RecordingBridge : public engine::RuntimeBridge {
 public:
  RecordingBridge(std::vector<std::string>& calls, std::string fail_at)
      : calls_(calls), fail_at_(std::move(fail_at)), inner_(host_activity_class()) {}
  std::optional<BridgeObject> find_class(const std::string& name) override {
    return note("class " + name, [&] { return inner_.find_class(name); });
  }
  std::optional<BridgeObject> new_object(BridgeObject c, const BridgeArgs& a) override {
    return note("new " + show(c), [&] { return inner_.new_object(c, a); });
  }
  std::optional<BridgeValue> get_static(BridgeObject c, const std::string& f) override {
    return note("static " + f, [&] { return inner_.get_static(c, f); });
  }
  std::optional<BridgeValue> call(BridgeObject t, const std::string& m,
                                  const BridgeArgs& a) override {
    // The method and its arguments are written down, but not the object it was called on.
    return note(m + "(" + show(a) + ")", [&] { return inner_.call(t, m, a); });
  }
  std::optional<BridgeValue> call_static(BridgeObject c, const std::string& m,
                                         const BridgeArgs& a) override {
    return note(m + "(" + show(a) + ")", [&] { return inner_.call_static(c, m, a); });
  }
  std::string last_notice() const override { return inner_.last_notice(); }

 private:
  // A failing step never reaches the desktop bridge, as a phone's would not.
  template <class F>
  auto note(std::string what, F forward) -> decltype(forward()) {
    // Recorded before the failure check, so the failing step is the last entry and a test can look
    // for it there.
    calls_.push_back(what);
    // A prefix is enough to pick the step. The empty case has to be ruled out first, because each
    // string starts with the empty string and the very first step would fail.
    if (!fail_at_.empty() && what.starts_with(fail_at_)) return std::nullopt;
    return forward();
  }
  std::vector<std::string>& calls_;
  std::string fail_at_;
  engine::DesktopShareBridge inner_;
};

struct Outreach : ::testing::Test {
  engine::Engine e;
  std::vector<std::string> calls;
  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::Log::instance().clear();
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    // Others starts inactive, as a closed panel would, and SwapAlone is given no panel to open,
    // for the test of a missing one.
    engine::load_scene_json(
        e.scene(),
        {{"objects",
          {{{"name", "Share"},
            {"components", {{{"type", "ShareAndRateVelkrin"}}, {{"type", "ShareAndRateOskadel"}}}}},
           {{"name", "Menu"}},
           {{"name", "Others"}, {"active", false}},
           {{"name", "Swap"},
            {"components",
             {{{"type", "Other_Games"}, {"_OtherGamePanel", "Others"}, {"menuPanel", "Menu"}}}}},
           {{"name", "SwapAlone"},
            {"components", {{{"type", "Other_Games"}, {"menuPanel", "Menu"}}}}}}}},
        "outreach");
    e.step(kFrame);
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }
  // Replaces the bridge in the service. Each new one appends to the same list of calls, so a test
  // that swaps bridges clears the list itself.
  void use_bridge(std::string fail_at = {}) {
    e.service<engine::BridgeService>().set_bridge(
        std::make_unique<RecordingBridge>(calls, std::move(fail_at)));
  }
  ShareAndRateVelkrin& velkrin() {
    return *e.scene().find("Share")->get_component<ShareAndRateVelkrin>();
  }
  std::size_t warnings() {
    std::size_t n = 0;
    for (auto& l : engine::Log::instance().lines()) n += l.level == engine::LogLevel::Warning;
    return n;
  }
};

TEST_F(Outreach, SharingRunsTheIntentSequenceAtTheEndOfTheFrameAndCopiesTheLink) {
  use_bridge();
  velkrin().OnAndroidTextSharingClick();
  // The click merely asks for the share; nothing reaches the bridge until the frame is stepped.
  EXPECT_TRUE(calls.empty());
  e.step(kFrame);
  const std::string page = '"' + store_pages().velkrin + '"';
  // The numbers are handles given out by the desktop bridge: #1 is the Intent class, #100 the
  // intent made from it, and #101 the chooser wrapped around that intent, which is what gets
  // started.
  const std::vector<std::string> expected = {
      "class android.content.Intent",
      "new #1",
      "static ACTION_SEND",
      "setAction(\"android.intent.action.SEND\")",
      "setType(\"text/plain\")",
      "static EXTRA_SUBJECT",
      "putExtra(\"android.intent.extra.SUBJECT\",\"The Most Loveable Game\")",
      "static EXTRA_TEXT",
      "putExtra(\"android.intent.extra.TEXT\"," + page + ")",
      std::string("class ") + host_activity_class(),
      "static currentActivity",
      "createChooser(#100,\"Share Via\")",
      "startActivity(#101)"};
  EXPECT_EQ(calls, expected);
  // The link also goes to the clipboard once the sequence has run through.
  EXPECT_EQ(engine::clipboard().text(), store_pages().velkrin);
}

TEST_F(Outreach, TwoClicksInOneFrameRunTwoSequences) {
  use_bridge();
  velkrin().OnAndroidTextSharingClick();
  velkrin().OnAndroidTextSharingClick();
  e.step(kFrame);
  // The first sequence takes #100 for its intent and #101 for its chooser, so the second gets #102
  // and #103. One start of each shows that neither click was dropped or merged.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "startActivity(#101)") +
                std::count(calls.begin(), calls.end(), "startActivity(#103)"),
            2);
}

TEST_F(Outreach, AFailedStepOrNoBridgeStopsTheShareWithOneLine) {
  // A step in the middle, the last step and the very first one, so the share is cut off at three
  // different depths.
  for (const char* fail : {"static EXTRA_TEXT", "startActivity", "class android"}) {
    SCOPED_TRACE(fail);
    calls.clear();
    engine::Log::instance().clear();
    // The clipboard outlives each round, so it is emptied to show that a failed share copies no
    // link.
    engine::clipboard().set_text("");
    use_bridge(fail);
    velkrin().OnAndroidTextSharingClick();
    e.step(kFrame);
    EXPECT_TRUE(calls.back().starts_with(fail));
    EXPECT_EQ(warnings(), 1u);
    EXPECT_EQ(engine::clipboard().text(), "");
  }
  // With no bridge at all the share must end the same way, in one warning and without a crash.
  e.service<engine::BridgeService>().set_bridge(nullptr);
  engine::Log::instance().clear();
  velkrin().OnAndroidTextSharingClick();
  e.step(kFrame);
  EXPECT_EQ(warnings(), 1u);
}

TEST_F(Outreach, RatingAndTheOtherGamesOpenTheirStorePages) {
  auto& oskadel = *e.scene().find("Share")->get_component<ShareAndRateOskadel>();
  velkrin().RateUs();
  oskadel.RateUs();
  velkrin().GoToOskadel();
  oskadel.GoToVelkrin();
  velkrin().GoToQuillfen();
  velkrin().GoToZephyrine();
  velkrin().GoToDrumlet();
  velkrin().GoToBrakemoor();
  // Adds no address, so the list below has eight entries for nine calls.
  velkrin().OniOSTextSharingClick();
  const StorePages& p = store_pages();
  // The list is compared in order: rating opens a game's own page, while the other calls open the
  // page of the game they name.
  EXPECT_EQ(engine::address_opener().opened(),
            (std::vector<std::string>{p.velkrin, p.oskadel, p.oskadel, p.velkrin, p.quillfen,
                                      p.zephyrine, p.drumlet, p.brakemoor}));
}

TEST_F(Outreach, OnlyWebAddressesAreHandedToTheOpener) {
  // Other schemes, text shaped like a command option, spaces, line breaks and an empty address are
  // all turned down.
  for (const char* bad :
       {"--help", "file:///etc/passwd", "https://a b", "javascript:x", "https://x\n--y", ""})
    EXPECT_FALSE(engine::is_openable_address(bad)) << bad;
  EXPECT_TRUE(engine::is_openable_address("https://store.example.org/apps/x?id=1&a=b"));
  std::vector<std::string> launched;
  // Takes the place of the real launcher, so the test opens nothing and can see exactly what would
  // be handed over.
  engine::address_opener().set_launcher([&](const std::string& a) {
    launched.push_back(a);
    return true;
  });
  // A web address further along in the text does not help, since the scheme has to come first; the
  // launcher is not called for it.
  EXPECT_FALSE(engine::address_opener().open("-x https://a"));
  EXPECT_TRUE(engine::address_opener().open("https://a.example.org"));
  EXPECT_EQ(launched, std::vector<std::string>{"https://a.example.org"});
}

TEST_F(Outreach, TheOtherGamesPanelSwapsWithTheMenu) {
  auto& swap = *e.scene().find("Swap")->get_component<Other_Games>();
  swap.OpenOtherGamePanel();
  EXPECT_TRUE(e.scene().find("Others")->active_self());
  EXPECT_FALSE(e.scene().find("Menu")->active_self());
  swap.CloseOtherGamePanel();
  EXPECT_FALSE(e.scene().find("Others")->active_self());
  EXPECT_TRUE(e.scene().find("Menu")->active_self());
  // The menu is active again at this point, so its going dark shows that a missing panel is
  // skipped and the rest of the swap still happens.
  e.scene().find("SwapAlone")->get_component<Other_Games>()->OpenOtherGamePanel();
  EXPECT_FALSE(e.scene().find("Menu")->active_self());
}

}  // namespace
}  // namespace game
