#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

// Nothing crashes on any input file: every cut and every flipped byte of a good
// scene either loads or stops with a LoadError that names the file. Text that is
// no longer JSON never reaches the loader (the file reader refuses it first).
TEST(SceneFileRobustness, EveryTruncationAndByteFlipLoadsOrFailsCleanly) {
  Log::instance().set_echo(false);
  const std::string good =
      R"({"objects": [{"name": "M", "tag": "T", "layer": 3, "position": [1, 2, 3],
    "rotation": [0, 90, 0], "children": [{"name": "C", "active": false, "template": "none"}]}]})";
  int loaded = 0;
  auto attempt = [&loaded](const std::string& text) {
    const Json description = Json::parse(text, nullptr, false);
    if (description.is_discarded()) return;
    ++loaded;
    Engine e;
    try {
      load_scene_json(e.scene(), description, "fuzz.json");
    } catch (const LoadError& err) {
      EXPECT_EQ(err.file(), "fuzz.json") << text;
      EXPECT_EQ(std::string(err.what()).rfind("fuzz.json: ", 0), 0u) << err.what();
      EXPECT_FALSE(err.problem().empty()) << text;
    }
  };
  for (std::size_t cut = 0; cut < good.size(); ++cut) attempt(good.substr(0, cut));
  const char replacements[] = {'0', '"', '[', '}', '-', 'x', ' '};
  for (std::size_t i = 0; i < good.size(); ++i)
    for (char r : replacements) {
      std::string t = good;
      t[i] = r;
      attempt(t);
    }
  EXPECT_GT(loaded, 100);  // the flips reach the loader, not only the parser
}
