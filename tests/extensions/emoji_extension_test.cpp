/*
 * Tests the emoji extension in its two modes, as glyphs and as pictures, and on text it must leave
 * alone. The extension comes from the registry and is shared, so a mode set by one test would last
 * into the next; the fixture therefore sets glyph mode before and after each one. Renders go
 * through render_emoji, which names the table extension as well.
 */
#include "extensions/emoji.h"
#include "extensions/emoji_image_server.h"
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sorvane::testing;

// The UTF-8 form of U+1F604, the code point that also names the picture 1f604.png in image mode.
const std::string kSmile = "\xF0\x9F\x98\x84";
const std::string kThumbsUp = "\xF0\x9F\x91\x8D";
const std::string kUnicode = std::string(SORVANE_EMOJI_IMAGE_SERVER) + "/images/icons/emoji/unicode/";

// The alt text stays empty; the emoji's name appears only in the title.
std::string picture(const std::string &file, const std::string &title) {
  return "<img src=\"" + kUnicode + file + ".png?v8\" class=\"emoji\" alt=\"\" title=\"" + title + "\" />";
}

class EmojiExtension : public ::testing::Test {
 protected:
  void SetUp() override {
    cmark_gfm_core_extensions_ensure_registered();
    extension_ = cmark_find_syntax_extension("emoji");
    ASSERT_NE(extension_, nullptr);
    use_glyphs(true);
  }
  void TearDown() override { use_glyphs(true); }

  void use_glyphs(bool glyphs) { cmark_syntax_extension_emoji_set_use_characters(extension_, glyphs); }

  static std::string render_emoji(const std::string &markdown, int options = CMARK_OPT_DEFAULT) {
    return render_markdown(markdown, options, {"table", "emoji"});
  }

  cmark_syntax_extension *extension_ = nullptr;
};

struct EmojiCase {
  const char *markdown;
  std::string html;
};

TEST_F(EmojiExtension, GlyphMode) {
  // In ":nosuch:smile:" the colon that ends the unknown name still opens the known one.
  // ":octocat:" gives a picture even in glyph mode.
  const EmojiCase cases[] = {
      {":smile:", "<p>" + kSmile + "</p>\n"},
      {":+1: :thumbsup:", "<p>" + kThumbsUp + " " + kThumbsUp + "</p>\n"},
      {"ab:smile:cd", "<p>ab" + kSmile + "cd</p>\n"},
      {":1st_place_medal: _x_", "<p>\xF0\x9F\xA5\x87 <em>x</em></p>\n"},
      {"# Hi :smile:", "<h1>Hi " + kSmile + "</h1>\n"},
      {"[go :smile:](u)", "<p><a href=\"u\">go " + kSmile + "</a></p>\n"},
      {":nosuch:smile:", "<p>:nosuch" + kSmile + "</p>\n"},
      {"![a :smile:](p.png)", "<p><img src=\"p.png\" alt=\"a " + kSmile + "\" /></p>\n"},
      {":octocat:", "<p><img src=\"" + std::string(SORVANE_EMOJI_IMAGE_SERVER) +
                        "/images/icons/emoji/octocat.png?v8\" class=\"emoji\" alt=\"\" title=\"octocat\" /></p>\n"},
  };
  for (const EmojiCase &emoji : cases) {
    EXPECT_EQ(render_emoji(emoji.markdown), emoji.html) << emoji.markdown;
  }
  // Searches for the cell alone, so the test does not depend on the markup of the rest of the
  // table.
  EXPECT_NE(render_emoji("| a |\n|---|\n| :smile: |").find("<td>" + kSmile + "</td>"), std::string::npos);
}

TEST_F(EmojiExtension, ImageMode) {
  use_glyphs(false);
  EXPECT_FALSE(cmark_syntax_extension_emoji_get_use_characters(extension_));
  EXPECT_EQ(render_emoji(":smile:"), "<p>" + picture("1f604", "smile") + "</p>\n");
  // The title keeps the name as typed, "+1", while the file name comes from the code point.
  EXPECT_EQ(render_emoji(":+1:"), "<p>" + picture("1f44d", "+1") + "</p>\n");
  // The same picture is expected with and without the unsafe option, so it does not count as raw
  // HTML.
  EXPECT_EQ(render_emoji(":smile:", CMARK_OPT_UNSAFE), "<p>" + picture("1f604", "smile") + "</p>\n");
  // An alt attribute cannot hold an img tag, so the emoji drops out and only "a " is left.
  EXPECT_EQ(render_emoji("![a :smile:](p.png)"), "<p><img src=\"p.png\" alt=\"a \" /></p>\n");
  EXPECT_NE(render_emoji("| a |\n|---|\n| :tada: |").find("<td>" + picture("1f389", "tada") + "</td>"),
            std::string::npos);
}

// Covers an empty name, spaces or a line break within a name, a missing colon, wrong case, an
// unknown name, and code. Each must render as it does without the extension.
TEST_F(EmojiExtension, TextThatStaysAsWritten) {
  const char *cases[] = {
      "::",         ": smile:",      ":smi le:",  "open :smile", ":smile\n:", ":Smile:", ":nosuch:",
      "`:smile:`",  "    :smile:\n", "a :: b",
  };
  for (const char *markdown : cases) {
    EXPECT_EQ(render_emoji(markdown), render_markdown(markdown)) << markdown;
  }
  // Compared with fixed HTML, as the backslash vanishes from the output while the colon it escapes
  // stays text.
  EXPECT_EQ(render_emoji("\\:smile:"), "<p>:smile:</p>\n");
}

// Switches one extension object back and forth, to show that each new render follows the mode set
// last.
TEST_F(EmojiExtension, LastSetterRules) {
  EXPECT_TRUE(cmark_syntax_extension_emoji_get_use_characters(extension_));
  EXPECT_EQ(render_emoji(":smile:"), "<p>" + kSmile + "</p>\n");
  use_glyphs(false);
  EXPECT_EQ(render_emoji(":smile:"), "<p>" + picture("1f604", "smile") + "</p>\n");
  use_glyphs(true);
  EXPECT_EQ(render_emoji(":smile:"), "<p>" + kSmile + "</p>\n");
}

// A record-less extension (one made without create_emoji_extension) reads as
// glyph mode; the setter then makes the record.
TEST_F(EmojiExtension, MissingRecordMeansGlyphs) {
  // Owned by the test and not taken from the registry, so the shared extension keeps its mode.
  const sorvane::extensions::CmarkExtensionOwner owned(cmark_syntax_extension_new("bare-emoji"));
  cmark_syntax_extension *bare = owned.get();
  EXPECT_TRUE(cmark_syntax_extension_emoji_get_use_characters(bare));
  cmark_syntax_extension_emoji_set_use_characters(bare, false);
  EXPECT_FALSE(cmark_syntax_extension_emoji_get_use_characters(bare));
}

}  // namespace
