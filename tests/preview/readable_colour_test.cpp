/*
 * Checks that contrast_ratio gives known figures and that readable_on shifts a text colour just
 * far enough to reach kReadableContrast against its background, while a colour that is readable
 * already comes back as it was.
 */
#include "preview/readable_colour.hpp"

#include <gtest/gtest.h>

namespace sorvane::preview {
namespace {

using platform::colour::RGBA;

TEST(ReadableColour, ContrastFollowsTheGuidelinesFigures) {
  EXPECT_NEAR(contrast_ratio({0, 0, 0}, {1, 1, 1}), 21.0, 1e-9);
  EXPECT_NEAR(contrast_ratio({1, 1, 1}, {1, 1, 1}), 1.0, 1e-9);
  // #767676 on white is the lightest grey that reads: 4.54.
  EXPECT_NEAR(contrast_ratio({118 / 255.0, 118 / 255.0, 118 / 255.0}, {1, 1, 1}), 4.54, 0.01);
}

TEST(ReadableColour, AnUnreadableLinkIsMadeJustReadableAndAReadableOneStays) {
  const RGBA dark_blue{0.1, 0.4, 0.8}, dark_grey{45 / 255.0, 45 / 255.0, 45 / 255.0};
  struct Case {
    RGBA text, background;
  };
  // Every pair must start below kReadableContrast, or the upper bound in the loop would fail. Text
  // darker than, lighter than and equal to its background is covered.
  for (const Case &c : {Case{dark_blue, dark_grey}, Case{{0, 0, 0}, dark_grey}, Case{{1, 1, 0.6}, {1, 1, 1}},
                        Case{dark_grey, dark_grey}, Case{{0.5, 0.5, 0.5}, {0.47, 0.47, 0.47}}}) {
    const RGBA made = readable_on(c.text, c.background);
    SCOPED_TRACE(::testing::Message() << c.text.red << " " << c.text.green << " on " << c.background.red);
    EXPECT_GE(contrast_ratio(made, c.background), kReadableContrast);
    EXPECT_LT(contrast_ratio(made, c.background), kReadableContrast + 0.05) << "no further than needed";
  }
  EXPECT_EQ(readable_on(dark_blue, {1, 1, 1}).blue, dark_blue.blue);
}

}  // namespace
}  // namespace sorvane::preview
