// Numbers and files past what a field or the loader can hold are clear errors,
// never a wrapped value, undefined behaviour, a stack overflow or a long hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;

namespace {

// Puts the text in a temporary file, reads it back through read_json_file and returns the
// LoadError's problem, or nullopt when the read succeeds. The process id in the name keeps test
// processes running side by side off each other's file.
std::optional<std::string> problem_with(const std::string& text) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("sh_limits_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(file) << text;
  std::optional<std::string> problem;
  try {
    read_json_file(file);
  } catch (const LoadError& e) {
    problem = e.problem();
  }
  std::filesystem::remove(file);
  return problem;
}

TEST(JsonFile, RefusesNumbersTooLargeAndNestingTooDeep) {
  struct Case {
    std::string text;
    const char* says;
  };
  const std::string deep_arrays = std::string(10000, '[') + std::string(10000, ']');
  std::string deep_objects;
  // Each round opens one object whose only key holds the next, so 10000 objects end up wrapped
  // around a single 0. Only the depth is wrong with this text.
  for (int i = 0; i < 10000; ++i) deep_objects += R"({"children":)";
  deep_objects += "0" + std::string(10000, '}');
  for (const Case& c :
       {Case{R"({"x": 1e400})", "number out of range"}, Case{R"([-1e400])", "number out of range"},
        Case{deep_arrays, "nested deeper than"}, Case{deep_objects, "nested deeper than"}}) {
    const auto problem = problem_with(c.text);
    ASSERT_TRUE(problem) << c.text.substr(0, 40);
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
  }
  // Exactly kMaxJsonDepth levels must still be read: the limit itself is allowed.
  EXPECT_FALSE(problem_with(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
}

TEST(JsonFile, StopsReadingAtTheSizeLimit) {
  const auto problem = [](const std::filesystem::path& file) {
    try {
      read_json_file(file);
    } catch (const LoadError& e) {
      return e.problem();
    }
    return std::string("read");
  };
  // This device never ends, so the reader has to stop by what it has read and cannot wait for the
  // end of the file.
  EXPECT_NE(problem("/dev/zero").find("larger than"), std::string::npos);
  // A sparse file: past the limit without writing it.
  const auto big = std::filesystem::temp_directory_path() /
                   ("sh_limits_big_" + std::to_string(::getpid()) + ".json");
  std::ofstream(big) << "[";
  std::filesystem::resize_file(big, kMaxJsonFileBytes + 1);
  EXPECT_NE(problem(big).find("larger than"), std::string::npos);
  std::filesystem::remove(big);
}

TEST(Fields, RefuseNumbersBeyondTheirRange) {
  struct Case {
    const char* json;
    std::optional<long long> as_int;  // nullopt: refused
    bool float_ok;
  };
  // 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int. A fraction is accepted for an int
  // only when it is whole and in range, so 3.0 gives 3 while 3.5 and 2147483648.0 are refused.
  // 1e20 is too large for an int but fits a float, whose largest value is about 3.4e38; 1e300 fits
  // neither. Text holding a digit is not a number.
  const Case cases[] = {
      {"2147483647", INT_MAX, true},
      {"-2147483648", INT_MIN, true},
      {"2147483648", std::nullopt, true},
      {"-2147483649", std::nullopt, true},
      {"4294967297", std::nullopt, true},
      {"18446744073709551615", std::nullopt, true},
      {"3.0", 3, true},
      {"3.5", std::nullopt, true},
      {"2147483648.0", std::nullopt, true},
      {"-2147483648.0", INT_MIN, true},
      {"1e20", std::nullopt, true},
      {"1e300", std::nullopt, false},
      {"-1e300", std::nullopt, false},
      {"\"7\"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const Json j = Json::parse(c.json);
    // Stays empty when checked_number throws, so a refusal compares equal to the nullopt in the
    // table.
    std::optional<long long> got;
    try {
      got = checked_number<int>(j);
    } catch (const FieldError&) {
    }
    EXPECT_EQ(got, c.as_int) << c.json;
    bool float_ok = true;
    try {
      checked_number<float>(j);
    } catch (const FieldError&) {
      float_ok = false;
    }
    EXPECT_EQ(float_ok, c.float_ok) << c.json;
  }
}

}  // namespace

namespace {

// Loads into a fresh engine and returns the error's full text. A load that succeeds gives
// "loaded", which holds none of the texts searched for below, so it fails those checks.
std::string load_error(const Json& scene) {
  Engine e;
  try {
    load_scene_json(e.scene(), scene, "scene.json");
  } catch (const LoadError& error) {
    return error.what();
  }
  return "loaded";
}

TEST(Templates, AnErrorInsideOneNamesTheTemplateFileAndACopyOfItselfStops) {
  Templates::instance().add(
      "BadField", {{"name", "B"}, {"components", {{{"type", "Holder"}, {"count", 1e20}}}}});
  // A template that is a copy of itself would expand without end; the nesting limit has to turn
  // that into an error before the stack runs out.
  Templates::instance().add("Loop", {{"template", "Loop"}});
  Log::instance().set_echo(false);
  const std::string bad = load_error({{"objects", {{{"name", "A"}, {"template", "BadField"}}}}});
  EXPECT_NE(bad.find("BadField.json"), std::string::npos) << bad;
  EXPECT_NE(bad.find("Holder.count"), std::string::npos) << bad;
  const std::string loop = load_error({{"objects", {{{"template", "Loop"}}}}});
  EXPECT_NE(loop.find("templates nested deeper than"), std::string::npos) << loop;
  Log::instance().set_echo(true);
}

}  // namespace
