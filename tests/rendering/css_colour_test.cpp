/*
 * Checks conversion between colours and CSS hex text in both directions. Writing is compared as a
 * string; reading goes through channels_of, which turns the parsed sRGB components back into
 * integers. The last test joins the two directions.
 */
#include "rendering/css_colour.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using sorvane::platform::colour::Colour;
using sorvane::rendering::colour_from_css;
using sorvane::rendering::css;

namespace {

struct Channels {
  int red, green, blue;
};

Channels channels_of(std::optional<std::string_view> text) {
  auto colour = colour_from_css(text);
  EXPECT_TRUE(colour);
  auto rgba = colour->in_srgb();
  EXPECT_DOUBLE_EQ(rgba->alpha, 1.0);
  // Adding 0.5 before the truncating cast rounds to nearest, so a channel that comes back as
  // 17.999 still counts as 18.
  return {static_cast<int>(rgba->red * 255.0 + 0.5), static_cast<int>(rgba->green * 255.0 + 0.5),
          static_cast<int>(rgba->blue * 255.0 + 0.5)};
}

}  // namespace

TEST(CssColour, WritesSixUpperCaseDigits) {
  EXPECT_EQ(css(Colour::srgb(1, 1, 1)), "#FFFFFF");
  EXPECT_EQ(css(Colour::srgb(0, 0, 0)), "#000000");
  // 0.5 * 255 is 127.5 and must round up to 0x80; the 10 must keep its leading zero.
  EXPECT_EQ(css(Colour::srgb(10 / 255.0, 0xAB / 255.0, 0.5)), "#0AAB80");
  EXPECT_EQ(css(Colour::grey(1.0)), "#FFFFFF");
  // Alpha never shows.
  EXPECT_EQ(css(Colour::srgb(1, 0, 0, 0.1)), "#FF0000");
}

TEST(CssColour, PatternHasNoCss) { EXPECT_EQ(css(Colour::pattern()), std::nullopt); }

TEST(CssColour, MissingTextGivesNoColour) { EXPECT_FALSE(colour_from_css(std::nullopt)); }

TEST(CssColour, ReadsHexNotation) {
  struct Case {
    const char *text;
    int red, green, blue;
  };
  // Three digits are doubled, and of eight the first pair is dropped. Otherwise the digits form
  // one number up to the first bad character, so "#12" and "#12zz56" both set only blue.
  const Case cases[] = {
      {"#fff", 255, 255, 255},    {"fff", 255, 255, 255},      {"#abc", 0xAA, 0xBB, 0xCC},
      {"#AbC", 0xAA, 0xBB, 0xCC}, {"#123456", 0x12, 0x34, 0x56}, {"123456", 0x12, 0x34, 0x56},
      {"#11223344", 0x22, 0x33, 0x44}, {"#12", 0, 0, 0x12},     {"", 0, 0, 0},
      {"#", 0, 0, 0},             {"#zz", 0, 0, 0},            {"#12zz56", 0, 0, 0x12},
      {"#ffffffffffff", 255, 255, 255},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Channels got = channels_of(std::string_view(c.text));
    EXPECT_EQ(got.red, c.red);
    EXPECT_EQ(got.green, c.green);
    EXPECT_EQ(got.blue, c.blue);
  }
}

TEST(CssColour, RoundTrips) {
  for (const char *text : {"#000000", "#FFFFFF", "#0A0B0C", "#80FF7F", "#123ABC"}) {
    auto colour = colour_from_css(std::string_view(text));
    ASSERT_TRUE(colour);
    EXPECT_EQ(css(*colour), text);
  }
  EXPECT_EQ(css(*colour_from_css(std::string_view("#abc"))), "#AABBCC");
}
