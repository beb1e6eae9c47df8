/*
 * Checks the functions that build heap text from a shortcode, wide or UTF-8, and the plain string
 * replacement. Wide results are compared code point by code point, UTF-8 results with the glyphs
 * stored in the emoji table. Results that are read go through owned, so they have an owner even
 * when an assertion ends the test early.
 */
#include "extensions/emoji_glyphs.h"
#include "extensions/emoji_table.h"
#include "platform/heap_text.hpp"
#include "platform/log/log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

template <typename T>
sorvane::platform::HeapPointer<T> owned(T *p) {
  return sorvane::platform::HeapPointer<T>(p);
}

TEST(EmojiGlyphs, RebuiltFromTheAddressWithoutJoinersAndSelectors) {
  struct Case {
    const char *shortcode;
    std::wstring code_points;
  };
  // Selectors and joiners are absent: hash gives 0x23, 0x20E3 although its table glyphs hold
  // U+FE0F between them. Values such as 0x1F44D need a 32-bit wchar_t.
  const Case cases[] = {
      {"+1", {0x1F44D}},
      {"hash", {0x23, 0x20E3}},
      {"us", {0x1F1FA, 0x1F1F8}},
      {"eye_speech_bubble", {0x1F441, 0x1F5E8}},
      {"family_man_woman_girl_boy", {0x1F468, 0x1F469, 0x1F467, 0x1F466}},
  };
  for (const auto &c : cases) {
    auto wide = owned(get_w_emoji(c.shortcode));
    ASSERT_NE(wide, nullptr) << c.shortcode;
    EXPECT_EQ(std::wstring(wide.get()), c.code_points) << c.shortcode;
  }
  // A glyph without selectors or joiners rebuilds to the table's own text.
  EXPECT_STREQ(owned(get_emoji("smile")).get(), get_emoji_glyphs("smile"));
  EXPECT_STREQ(owned(get_emoji("us")).get(), get_emoji_glyphs("us"));
}

TEST(EmojiGlyphs, UnknownShortcodesGiveNullAndPictureOnlyRowsAreReported) {
  EXPECT_EQ(get_w_emoji(nullptr), nullptr);
  EXPECT_EQ(get_w_emoji("no_such_emoji"), nullptr);
  EXPECT_EQ(get_emoji("Smile"), nullptr);

  // The sink must exist before the call to collect its message.
  sorvane::platform::log::MemorySink sink;
  auto octocat = owned(get_w_emoji("octocat"));
  ASSERT_NE(octocat, nullptr);
  EXPECT_EQ(std::wstring(octocat.get()), L"");
  EXPECT_EQ(sink.messages("Emoji Extension"), std::vector<std::string>{"octocat is not an hex number!"});
}

TEST(StrReplace, ReplacesEveryOccurrence) {
  EXPECT_STREQ(owned(str_replace("a-b-c", "-", "--")).get(), "a--b--c");
  EXPECT_STREQ(owned(str_replace("a-b", "-", nullptr)).get(), "ab");
  EXPECT_STREQ(owned(str_replace("abc", "x", "y")).get(), "abc");
  EXPECT_EQ(str_replace(nullptr, "a", "b"), nullptr);
  // An empty or null search text gives null, while a null replacement deletes the matches.
  EXPECT_EQ(str_replace("abc", "", "b"), nullptr);
  EXPECT_EQ(str_replace("abc", nullptr, "b"), nullptr);
}

}  // namespace
