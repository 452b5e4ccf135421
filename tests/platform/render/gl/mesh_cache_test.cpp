// Normals go to the GPU in 10 bits a component: read back as GL reads them, each
// lands within one step of where it was, x in the low bits.
#include "platform/render/gl/mesh_cache.hpp"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

// A signed normalised 10-bit field as GL turns it into a float.
float component(std::uint32_t packed, int index) {
  const auto raw = static_cast<std::int32_t>((packed >> (10 * index)) & 0x3ffu);
  const std::int32_t value = raw >= 512 ? raw - 1024 : raw;
  return std::max(float(value) / 511, -1.0f);
}

TEST(PackNormal, EveryComponentComesBackWithinOneStep) {
  const Vec3 cases[] = {{1, 0, 0},   {0, -1, 0},
                        {0, 0, 1},   glm::normalize(Vec3(1, 2, -3)),
                        {-1, -1, 0}, glm::normalize(Vec3(-0.001f, 0.7f, 0.7f))};
  for (const Vec3& n : cases) {
    const std::uint32_t packed = pack_normal(n);
    EXPECT_EQ(packed >> 30, 0u) << "the fourth field stays empty";
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(component(packed, i), std::clamp(n[i], -1.0f, 1.0f), 1.0f / 511)
          << "normal " << n.x << "," << n.y << "," << n.z << " component " << i;
  }
  EXPECT_EQ(pack_normal({1, 0, 0}), 511u);
}

}  // namespace
}  // namespace engine::gl
