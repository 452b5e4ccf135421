// The real game in a real (virtual) X display: the picture is drawn, and a real
// click on a button changes it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

Picture load(const fs::path& file) {
  Picture p;
  int channels = 0;
  p.pixels.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 3));
  return p;
}

// How many distinct coarse colours the picture holds: a blank frame has one.
int colour_count(const Picture& p) {
  std::vector<bool> seen(4096);
  int n = 0;
  for (int i = 0; i < p.width * p.height; ++i) {
    const unsigned char* px = p.pixels.get() + i * 3;
    const int key = (px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4);
    if (!seen[key]) ++n, seen[key] = true;
  }
  return n;
}

double changed_fraction(const Picture& a, const Picture& b) {
  long changed = 0;
  for (int i = 0; i < a.width * a.height * 3; i += 3)
    if (std::abs(a.pixels.get()[i] - b.pixels.get()[i]) +
            std::abs(a.pixels.get()[i + 1] - b.pixels.get()[i + 1]) +
            std::abs(a.pixels.get()[i + 2] - b.pixels.get()[i + 2]) >
        30)
      ++changed;
  return double(changed) / (a.width * a.height);
}

struct WindowTest : ::testing::Test {
  fs::path dir;
  std::string game = std::string(SH_BINARY_DIR) + "/src/app/sniper-hunt";
  std::string scene = std::string(SH_SOURCE_DIR) + "/assets/world/hunting_view.json";
  // Under the sanitizers the leak check runs at the game's exit: a window run
  // must end clean too, with only the system libraries' leaks suppressed.
  std::string xvfb =
      "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + std::string(SH_SOURCE_DIR) +
      "/scripts/lsan.supp':print_suppressions=0 xvfb-run -a -s '-screen 0 1280x720x24' ";

  void SetUp() override {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
    dir = fs::temp_directory_path() /
          ("sh-window-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

TEST_F(WindowTest, ScreenshotOfTheHuntingViewIsNotBlank) {
  const fs::path shot = dir / "shot.png";
  const std::string cmd = xvfb + "'" + game + "' --scene '" + scene + "' --screenshot '" +
                          shot.string() + "' --frames 3 --quiet --data-dir '" +
                          (dir / "data").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Picture p = load(shot);
  ASSERT_TRUE(p.pixels) << "no PNG written";
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_GT(colour_count(p), 20);
}

TEST_F(WindowTest, FramesAskedForEndTheRunWithoutAScreenshot) {
  // Bounded, so a window that ignores --frames fails instead of hanging the suite.
  const std::string cmd = xvfb + "timeout 120 '" + game + "' --scene '" + scene +
                          "' --frames 2 --quiet --data-dir '" + (dir / "data").string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(WindowTest, ARealClickOnAButtonChangesThePicture) {
  const std::string script = std::string(SH_SOURCE_DIR) + "/tests/app/window_click.sh";
  const std::string cmd =
      xvfb + "'" + script + "' '" + game + "' '" + scene + "' '" + dir.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Picture before = load(dir / "before.png"), after = load(dir / "after.png");
  ASSERT_TRUE(before.pixels && after.pixels);
  ASSERT_EQ(before.width, after.width);
  EXPECT_GT(changed_fraction(before, after), 0.01);
}

}  // namespace
