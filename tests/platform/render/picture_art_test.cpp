/*
 * Registers a painter for a named picture and checks that painting waits for the first lookup,
 * whose buffer later lookups return again.
 */
#include "platform/render/picture_art.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

int painted = 0;
void paint_grey(PictureArt& a) {
  ++painted;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) a.rgba[i] = 128;
}

TEST(PictureArt, ARegisteredPictureIsPaintedOnceOnFirstUseAtItsSize) {
  register_picture_art("TestGrey", 4, 2, paint_grey);
  EXPECT_EQ(painted, 0);
  const PictureArt* a = picture_art("TestGrey");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 4);
  EXPECT_EQ(a->height, 2);
  // Four bytes a pixel: 4 x 2 x 4 = 32.
  EXPECT_EQ(a->rgba.size(), 4u * 2 * 4);
  EXPECT_EQ(a->rgba[5], 128);
  EXPECT_EQ(picture_art("TestGrey"), a);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(picture_art("NoSuchPicture"), nullptr);
}

}  // namespace
