/*
 * Samples single pixels of the built-in scope picture instead of comparing the whole image, and
 * checks that an unknown name gives null.
 */
#include "platform/render/picture_art.hpp"

#include <gtest/gtest.h>

using engine::picture_art;
using engine::PictureArt;

namespace {

// Rows follow one another with four bytes to a pixel, alpha last: pixel (2, 2) is at (2 * width +
// 2) * 4 + 3.
int alpha(const PictureArt& a, int x, int y) {
  return a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4 + 3];
}

TEST(ScopePictures, ScopeIsScreenWideOpaqueRoundTheLensWithHoldoverMarksBelowTheCentre) {
  const PictureArt* s = picture_art("Scope");
  ASSERT_TRUE(s);
  EXPECT_NEAR(double(s->width) / s->height, 16.0 / 9, 0.01);
  const int cx = s->width / 2, cy = s->height / 2, r = int(s->height * 0.47f);
  EXPECT_EQ(alpha(*s, 2, 2), 255);                  // corner
  EXPECT_EQ(alpha(*s, cx - r - 4, cy - 4), 255);    // left of the lens
  EXPECT_EQ(alpha(*s, cx + r / 4, cy - r / 4), 0);  // clear glass
  EXPECT_EQ(alpha(*s, cx, cy), 255);                // the cross
  const int mark = cy + int(r * 0.08f);             // first holdover mark
  EXPECT_EQ(alpha(*s, cx + 5, mark), 255);
  // The same distance above the centre must be clear, which catches marks drawn on both sides.
  EXPECT_EQ(alpha(*s, cx + 5, cy - int(r * 0.08f)), 0) << "marks belong below the centre";
  EXPECT_EQ(picture_art("NoSuchPicture"), nullptr);
}

}  // namespace
