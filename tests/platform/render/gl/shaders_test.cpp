// Every shader, with the desktop header swapped for the phone's, must be valid
// GLSL ES 3.00: checked by the reference compiler, no GL context needed.
#include "platform/render/gl/shaders.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::gl {
namespace {

namespace fs = std::filesystem;

// Compiles one stage as GLSL ES 3.00; the compiler's messages when it fails.
std::string es_errors(const char* source, const char* stage, const std::string& defines) {
  const fs::path file =
      fs::temp_directory_path() / ("sh-shader-" + std::to_string(::getpid()) + "." + stage);
  std::ofstream(file) << "#version 300 es\n" << defines << source;
  const fs::path log = file.string() + ".log";
  const std::string cmd = "glslangValidator '" + file.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  fs::remove(log);
  return rc == 0 ? std::string() : out;
}

TEST(Shaders, EveryStageCompilesAsGlslEs300) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator missing";
  const struct {
    const char* name;
    const char* source;
    const char* stage;
  } stages[] = {
      {"lit", shaders::kLitVertex, "vert"},     {"lit", shaders::kLitFragment, "frag"},
      {"sky", shaders::kSkyVertex, "vert"},     {"sky", shaders::kSkyFragment, "frag"},
      {"point", shaders::kPointVertex, "vert"}, {"point", shaders::kPointFragment, "frag"},
      {"flat", shaders::kFlatVertex, "vert"},   {"flat", shaders::kFlatFragment, "frag"},
      {"ui", shaders::kUiVertex, "vert"},       {"ui", shaders::kUiFragment, "frag"}};
  for (const auto& s : stages)
    for (const std::string defines :
         {"", "#define FOG_MODE 1\n", "#define FOG_MODE 2\n#define LAMPS 1\n",
          "#define FOG_MODE 3\n#define LAMPS 1\n",
          "#define FOG_MODE 3\n#define LAMPS 1\n#define PER_PIXEL 1\n"})
      EXPECT_EQ(es_errors(s.source, s.stage, defines), "") << s.name << " " << s.stage << defines;
}

TEST(Shaders, TheCheckCatchesWhatEsLacks) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator missing";
  // No default precision for a fragment shader's floats; a desktop-only built-in.
  EXPECT_NE(es_errors("in vec4 c;\nout vec4 o;\nvoid main() { o = c; }\n", "frag", ""), "");
  EXPECT_NE(es_errors("void main() { gl_Position = vec4(gl_ClipDistance[0]); }\n", "vert", ""), "");
}

}  // namespace
}  // namespace engine::gl
