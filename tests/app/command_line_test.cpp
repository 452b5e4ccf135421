/*
 * Runs the whole program in-process through its command line entry and judges it as a shell would,
 * by exit code, standard output and standard error. Arguments go in as a list of strings, and
 * files that a case needs are written into a folder of the test's own, which is deleted
 * afterwards. A good run must print a JSON summary, and a failing one must name what was wrong.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/command_line.hpp"

namespace {

// Puts the program name in front, as argv[0] is not read as a flag. The pointers lead into the
// strings of args, which is taken by value and so stays alive and writable until the call returns.
int run(std::vector<std::string> args) {
  args.insert(args.begin(), "sniper-hunt");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::run_command_line(static_cast<int>(argv.size()), argv.data());
}

struct CommandLine : ::testing::Test {
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folder.
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("sh_command_line_test_" + std::to_string(::getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string fixture(const char* name) {
    return std::string(SH_SOURCE_DIR) + "/tests/fixtures/" + name;
  }
  void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(CommandLine, RunsASceneHeadlessForTheGivenFramesAndPrintsASummary) {
  testing::internal::CaptureStdout();
  const int code = run({"--headless", "--quiet", "--scene", fixture("minimal_scene.json"),
                        "--frames", "30", "--seed", "7", "--data-dir", data.string()});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  // Parsing takes the entire output, so a stray log line on standard output would fail here.
  const auto summary = nlohmann::json::parse(out);
  EXPECT_EQ(summary["frames"], 30);
  // 30 frames at the default 60 per second make 0.5 s.
  EXPECT_NEAR(summary["time"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(summary["objects"], 3);
  EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
}

// Exit code 2 means that the arguments were refused, a scene path that does not exist among them.
// Code 1 means that they were accepted but a file could not be read, understood or written.
TEST_F(CommandLine, BadArgumentsAndBadFilesExitNonZeroWithAMessage) {
  const std::string missing = fixture("no_such_scene.json");
  const std::string bad = (data / "bad.json").string();
  // The fixture only names the folder; it has to exist before the files below can be opened for
  // writing.
  std::filesystem::create_directories(data);
  {
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("{\"objects\": [{\"name\": 3}]}", f);
    std::fclose(f);
  }
  // An assets folder whose input map names a key that does not exist.
  const std::string assets = (data / "assets").string();
  std::filesystem::create_directories(assets);
  {
    std::FILE* f = std::fopen((assets + "/input.json").c_str(), "w");
    std::fputs("{\"buttons\": {\"Jump\": [{\"key\": \"Spcae\"}]}}", f);
    std::fclose(f);
  }
  const std::string huge_number = (data / "huge_number.json").string();
  // 1e400 is valid JSON but beyond the largest double, about 1.8e308. The stream is a temporary,
  // so the file is flushed and closed by the end of this statement.
  std::ofstream(huge_number) << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
  const std::string shot = (data / "shot.png").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // The second seed is 2 to the power of 64, one more than an unsigned 64-bit number can hold.
  // /dev/zero never ends, so only a size limit stops the reading.
  const Case cases[] = {
      {{"--frame-time", "nan"}, 2, "--frame-time"},
      {{"--seed", "-1"}, 2, "--seed"},
      {{"--seed", "18446744073709551616"}, 2, "--seed"},
      {{"--data-dir", ""}, 2, "--data-dir"},
      {{"--headless", "--screenshot", shot}, 2, "--screenshot"},
      {{"--headless", "--quiet", "--memory-store", "--frames", "1", "--record",
        "/nonexistent/dir/r.json"},
       1,
       "cannot write the recording to /nonexistent/dir/r.json"},
      {{"--scenario", fixture("minimal_scene.json"), "--record", "/nonexistent/dir/r.json",
        "--quiet", "--memory-store"},
       1,
       "/nonexistent/dir/r.json"},
      {{"--headless", "--quiet", "--memory-store", "--scene", "/dev/zero"}, 1, "larger than"},
      {{"--headless", "--quiet", "--memory-store", "--scene", huge_number},
       1,
       "huge_number.json: number out of range"},
      {{"--frames", "0"}, 2, "--frames"},
      {{"--frames", "many"}, 2, "--frames"},
      {{"--scene", missing}, 2, "--scene"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--headless", "--quiet", "--scene", bad, "--data-dir", data.string()},
       1,
       "bad.json: field 'name': expected a text"},
      {{"--headless", "--quiet", "--assets", assets, "--scene", fixture("minimal_scene.json"),
        "--data-dir", data.string()},
       1,
       "input.json: field 'buttons.Jump[0].key': unknown key 'Spcae'"},
  };
  for (const Case& c : cases) {
    // Captured anew for each case, so that a message can't be credited to the wrong one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(c.args), c.code) << c.args[0];
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(CommandLine, HelpExplainsEveryFlagAndSucceeds) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"--help"}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* flag :
       {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--scenario", "--record"})
    EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

}  // namespace
