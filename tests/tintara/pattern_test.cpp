/*
 * Checks the regex wrapper by its results alone: pulling one group out of a text, and substituting
 * matches, with empty strings standing for every failure to extract.
 */
#include "tintara/pattern.hpp"

#include <gtest/gtest.h>

namespace {

using sorvane::tintara::Pattern;

TEST(Pattern, FirstGroupOfTheFirstMatch) {
  const Pattern version(R"(version\s+([0-9][0-9A-Za-z.\-]*))");
  // The comma is outside the group's character class, so the capture stops at 4.4-rc1.
  EXPECT_EQ(version.first_group("highlight version 4.4-rc1, version 5"), "4.4-rc1");
  EXPECT_EQ(version.first_group("no number here"), "");
  EXPECT_EQ(Pattern("(a)|(b)").first_group("b"), "");  // group 1 took no part
  // An invalid expression must not throw from the constructor; it yields an empty result.
  EXPECT_EQ(Pattern("(unclosed").first_group("unclosed"), "");
}

TEST(Pattern, ReplacesEveryMatchWithTheReplacementTakenLiterally) {
  const Pattern background("background-color:#[a-f0-9]{6};");
  // Matching is case-sensitive: uppercase FFFFFF falls outside [a-f0-9] and stays.
  const std::string style = "a{background-color:#ffffff;}b{background-color:#FFFFFF;}c{background-color:#000000;}";
  EXPECT_EQ(background.replace_all(style, "background-color:$0 \\1;"),
            "a{background-color:$0 \\1;}b{background-color:#FFFFFF;}c{background-color:$0 \\1;}");
  // Output longer than the input takes the second pass.
  EXPECT_EQ(background.replace_all("background-color:#123456;", std::string(100, 'x')), std::string(100, 'x'));
  EXPECT_EQ(background.replace_all("", "x"), "");
}

}  // namespace
