/*
 * Gives store tests a private folder and a log they can search. StoreTest silences and clears the
 * shared log before a test and turns the echo back on afterwards; its TempDir lives as long as the
 * test object and takes the folder with it. The settings path is only named here, and creating the
 * file is left to the test.
 */
#pragma once
// A fresh folder per test and a quiet, cleared log to look for errors in.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

namespace engine::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sh-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is taken from the buffer afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error code keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::instance().set_echo(false);
    Log::instance().clear();
  }
  void TearDown() override { Log::instance().set_echo(true); }

  static bool logged_error(std::string_view text) {
    for (const LogLine& line : Log::instance().lines())
      if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  static bool logged_warning(std::string_view text) {
    for (const LogLine& line : Log::instance().lines())
      if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path file() const { return dir_.path() / "settings.db"; }

  TempDir dir_;
};

}  // namespace engine::testing
