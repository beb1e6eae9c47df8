/*
 * Checks the reading of colours as sRGB: a grey gives equal channels, a pattern gives no value,
 * and components out of range are brought back to 0 to 1.
 */
#include "platform/colour/colour.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using sorvane::platform::colour::Colour;

TEST(Colour, GreyReadsAsTheSameLevelOnEveryChannel) {
  auto rgba = Colour::grey(0.25, 0.5).in_srgb();
  ASSERT_TRUE(rgba);
  EXPECT_DOUBLE_EQ(rgba->red, 0.25);
  EXPECT_DOUBLE_EQ(rgba->green, 0.25);
  EXPECT_DOUBLE_EQ(rgba->blue, 0.25);
  EXPECT_DOUBLE_EQ(rgba->alpha, 0.5);
}

TEST(Colour, PatternHasNoSRGBValue) { EXPECT_FALSE(Colour::pattern().in_srgb()); }

TEST(Colour, ConversionStaysInsideTheGamut) {
  // NaN needs its own care, since it compares false with both bounds; it has to come out as 0.
  auto rgba = Colour::srgb(1.5, -0.2, std::numeric_limits<double>::quiet_NaN(), 2.0).in_srgb();
  ASSERT_TRUE(rgba);
  EXPECT_DOUBLE_EQ(rgba->red, 1.0);
  EXPECT_DOUBLE_EQ(rgba->green, 0.0);
  EXPECT_DOUBLE_EQ(rgba->blue, 0.0);
  EXPECT_DOUBLE_EQ(rgba->alpha, 1.0);
}
