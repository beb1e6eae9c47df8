/*
 * Checks that decoding keeps valid UTF-8 unchanged, NUL bytes included, and otherwise puts in
 * U+FFFD and reports it.
 */
#include "rendering/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using sorvane::rendering::decode_utf8;

TEST(RenderUtf8, ValidTextIsKept) {
  auto decoded = decode_utf8("caf\xC3\xA9 \xF0\x9F\x98\x80 a\0b"s);
  EXPECT_FALSE(decoded.replaced);
  EXPECT_EQ(decoded.text, "caf\xC3\xA9 \xF0\x9F\x98\x80 a\0b"s);
}

TEST(RenderUtf8, BadBytesBecomeReplacementCharacters) {
  // C3 lacks its second byte and gives one mark, while the "(" survives. The cut-off E2 82 gives
  // two, one for each byte.
  auto decoded = decode_utf8("a\xFF" "b\xC3(\xE2\x82");
  EXPECT_TRUE(decoded.replaced);
  EXPECT_EQ(decoded.text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(RenderUtf8, EmptyInput) {
  auto decoded = decode_utf8("");
  EXPECT_FALSE(decoded.replaced);
  EXPECT_EQ(decoded.text, "");
}
