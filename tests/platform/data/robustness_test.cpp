#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

// Nothing crashes on any input file: every cut and every flipped byte of a good
// scene either loads or stops with a LoadError.
TEST(SceneFileRobustness, EveryTruncationAndByteFlipLoadsOrFailsCleanly) {
  Log::instance().set_echo(false);
  const std::string good = R"({"objects": [{"name": "M", "tag": "T", "layer": 3, "position": [1, 2, 3],
    "rotation": [0, 90, 0], "children": [{"name": "C", "active": false, "template": "none"}]}]})";
  auto attempt = [](const std::string& text) {
    Engine e;
    try {
      load_scene_json(e.scene(), Json::parse(text), "fuzz.json");
    } catch (const LoadError&) {
    } catch (const Json::exception&) {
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
  SUCCEED();
}
