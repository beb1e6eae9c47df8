/*
 * Checks decode_utf8 against byte strings written out by hand: valid text must come back
 * unchanged, bad bytes as U+FFFD, and the replaced flag must tell which of the two happened.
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
  // \xFF gives one replacement, \xC3 before the bracket gives one and keeps the bracket, and the
  // cut-off \xE2\x82 gives two, one for each byte. The literal is split because b would be read as
  // another hex digit of \xFF.
  auto decoded = decode_utf8("a\xFF" "b\xC3(\xE2\x82");
  EXPECT_TRUE(decoded.replaced);
  EXPECT_EQ(decoded.text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(RenderUtf8, EmptyInput) {
  auto decoded = decode_utf8("");
  EXPECT_FALSE(decoded.replaced);
  EXPECT_EQ(decoded.text, "");
}

// Runs of ASCII are skipped a word at a time: bad bytes at any place in or
// after them, and sequences cut short by an ASCII byte.
TEST(RenderUtf8, BadBytesBetweenLongAsciiRuns) {
  const std::string ascii = "0123456789abcdefg";
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string text;
  };
  // \xED\xA0\x80 would be a surrogate, which UTF-8 does not allow, so its three bytes give three
  // replacements.
  const Case cases[] = {
      {ascii + "\xC3\xA9" + ascii, ascii + "\xC3\xA9" + ascii},
      {ascii + "\xE2\x82" + ascii, ascii + replacement + replacement + ascii},
      {ascii + "\x80" + ascii + "\xF0\x9F\x98\x80", ascii + replacement + ascii + "\xF0\x9F\x98\x80"},
      {ascii + "\xED\xA0\x80", ascii + replacement + replacement + replacement},
      {"\xC3\xA9\xC3" + ascii + "\0\xFF"s, "\xC3\xA9" + replacement + ascii + "\0"s + replacement},
  };
  for (const Case &c : cases) {
    auto decoded = decode_utf8(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.replaced, c.bytes != c.text);
  }
}
