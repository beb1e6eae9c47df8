/*
 * Drives the 32-bit regex wrapper through replace_all. It gives a string on success, possibly an
 * empty one, and nullopt when the pattern did not compile or the subject is not valid Unicode.
 */
#include "extensions/pcre2_wrapper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvane::extensions::Pcre2Regex32;

TEST(HeadsPcre2Wrapper, ReplacesEveryMatchWhateverTheResultLength) {
  const Pcre2Regex32 spaces(U"\\s+");
  ASSERT_TRUE(spaces.compiled());
  EXPECT_EQ(spaces.replace_all(U"a  b\tc", U"-"), U"a-b-c");
  // A result far longer than the subject needs the second, measured pass.
  EXPECT_EQ(spaces.replace_all(U"a b c", U"<--------->"), U"a<--------->b<--------->c");
  EXPECT_EQ(spaces.replace_all(U"", U"-"), U"");
  EXPECT_EQ(Pcre2Regex32(U"\\p{L}+").replace_all(U"Ünï 42 ж", U""), U" 42 ");
}

TEST(HeadsPcre2Wrapper, CaselessUnicode) {
  // Caseless matching pairs single code points: ß matches ẞ but not the two letters SS.
  EXPECT_EQ(Pcre2Regex32(U"straße").replace_all(U"STRASSE Straße STRAẞE", U"x"), U"STRASSE x x");
}

TEST(HeadsPcre2Wrapper, FailuresGiveNoResult) {
  const Pcre2Regex32 broken(U"(unclosed");
  EXPECT_FALSE(broken.compiled());
  EXPECT_EQ(broken.replace_all(U"anything", U""), std::nullopt);
  const std::u32string lone_surrogate(1, static_cast<char32_t>(0xD800));
  EXPECT_EQ(Pcre2Regex32(U"a").replace_all(lone_surrogate, U""), std::nullopt);
}

}  // namespace
