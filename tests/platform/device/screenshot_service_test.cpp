// Screenshots: PNG files numbered in an album of the pictures folder, taken at
// the end of the frame, with the finished event only when asked for.
#include "platform/device/screenshot_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives the running test its own pictures folder under the temp directory, named after the test
// and emptied first, so numbering starts at 1 and files left by an aborted run cannot shift it.
struct Screenshots : ::testing::Test {
  Engine e;
  fs::path folder;
  std::vector<fs::path> finished;

  void SetUp() override {
    Log::instance().set_echo(false);
    folder = fs::temp_directory_path() /
             ("sh-pictures-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    screenshots().set_pictures_folder(folder);
    screenshots().subscribe([this](const fs::path& file) { finished.push_back(file); });
  }
  void TearDown() override {
    fs::remove_all(folder);
    Log::instance().set_echo(true);
  }
  static std::string head(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The buffer starts as eight zero bytes, so a file shorter than that comes back padded with
    // zeros; this is why the check on "kept" cuts the result to four characters.
    std::string bytes(8, '\0');
    in.read(bytes.data(), 8);
    return bytes;
  }
};

TEST_F(Screenshots, WritesNumberedPngsInTheAlbumAtTheEndOfTheFrame) {
  screenshots().save("MyScreenshot", "MyApp", true);
  // save only files a request; the PNG and its event come from the following step, so nothing may
  // have arrived yet.
  EXPECT_TRUE(finished.empty());
  e.step(1.0 / 60);
  screenshots().save("MyScreenshot", "MyApp", true);
  e.step(1.0 / 60);

  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0], folder / "MyApp" / "MyScreenshot1.png");
  EXPECT_EQ(finished[1], folder / "MyApp" / "MyScreenshot2.png");
  EXPECT_EQ(head(finished[1]), "\x89PNG\r\n\x1a\n");
}

TEST_F(Screenshots, RaisesNoEventUnlessAskedAndNeverOverwrites) {
  fs::create_directories(folder / "MyApp");
  // The temporary stream closes at the end of this statement, so the file is on disk before save
  // looks for a free number.
  std::ofstream(folder / "MyApp" / "MyScreenshot1.png") << "kept";
  screenshots().save("MyScreenshot", "MyApp", false);
  e.step(1.0 / 60);
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(fs::exists(folder / "MyApp" / "MyScreenshot2.png"));
  EXPECT_EQ(head(folder / "MyApp" / "MyScreenshot1.png").substr(0, 4), "kept");
}

TEST_F(Screenshots, RefusesNamesThatLeaveThePicturesFolderAndReportsNoSuccess) {
  for (const char* album : {"..", "../elsewhere", "", "a/b"})
    EXPECT_FALSE(screenshots().save("MyScreenshot", album, true)) << album;
  EXPECT_FALSE(screenshots().save("../x", "MyApp", true));
  // With an empty picture the names are still valid, so save accepts the request; the failure
  // shows only at the end of the frame, as a missing event.
  screenshots().set_pixel_source([] { return ScreenPixels{}; });
  EXPECT_TRUE(screenshots().save("MyScreenshot", "MyApp", true));
  e.step(1.0 / 60);
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(fs::exists(folder / ".." / "elsewhere"));
}

}  // namespace
}  // namespace engine
