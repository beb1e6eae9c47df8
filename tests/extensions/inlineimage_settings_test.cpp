// The extension's record, its setters and getters, and the raw-HTML hook.
#include "tests/extensions/inlineimage_support.hpp"

#include <cmark-gfm/syntax_extension.h>
#include <gmock/gmock.h>

#include <cstring>

namespace {

using sorvane::testing::InlineImageTest;
using ::testing::HasSubstr;

// Only the address of this callback matters: the settings test stores it and compares it with what
// the getter returns, and no test in this group renders with it installed.
char *no_type(const char *, void *) { return nullptr; }

struct HtmlCall {
  std::string html;
  std::string directory;
  void *context;
};

// Passed by address as the callback's context, so it must stay alive for every render that runs
// while the callback is installed.
struct HtmlRecorder {
  std::vector<HtmlCall> calls;
  std::string replace_when;  // a node holding this text is replaced
  std::string replacement;
};

// Leaving *out null means that the node keeps its own text, while a string stored there takes the
// node's place in the output.
void record_html(cmark_syntax_extension *, const char *html, const char *directory, void *context, char **out) {
  auto *recorder = static_cast<HtmlRecorder *>(context);
  // A null folder is recorded as "(none)", since building a std::string from null is undefined,
  // and the marker also keeps null apart from an empty folder name.
  recorder->calls.push_back({html, directory != nullptr ? directory : "(none)", context});
  EXPECT_EQ(*out, nullptr);
  // The empty check has to come first: strstr finds an empty needle in every string, so a recorder
  // with no replace_when would otherwise replace each node.
  if (!recorder->replace_when.empty() && std::strstr(html, recorder->replace_when.c_str()) != nullptr) {
    *out = strdup(recorder->replacement.c_str());
  }
}

class InlineImageSettings : public InlineImageTest {};

TEST_F(InlineImageSettings, StartsEmptyAndKeepsWhatTheSettersStore) {
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_wd(extension()), nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_mime_callback(extension()), nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_unsafe_html_processor_callback(extension()), nullptr);

  std::string folder = "/some/folder";
  cmark_syntax_extension_inlineimage_set_wd(extension(), folder.c_str());
  // Had the setter kept the caller's pointer, the getter would now read "/Xome/folder".
  folder[1] = 'X';
  EXPECT_STREQ(cmark_syntax_extension_inlineimage_get_wd(extension()), "/some/folder") << "the setter copies";
  cmark_syntax_extension_inlineimage_set_wd(extension(), "/other");
  EXPECT_STREQ(cmark_syntax_extension_inlineimage_get_wd(extension()), "/other");
  // What the getter returned can be handed back (a copy made before the free).
  cmark_syntax_extension_inlineimage_set_wd(extension(), cmark_syntax_extension_inlineimage_get_wd(extension()));
  EXPECT_STREQ(cmark_syntax_extension_inlineimage_get_wd(extension()), "/other");
  // Null clears the folder, which brings the getter back to its starting answer.
  cmark_syntax_extension_inlineimage_set_wd(extension(), nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_wd(extension()), nullptr);

  // Only the address is compared, so the value plays no part.
  int mime_context = 0;
  HtmlRecorder html_context;
  cmark_syntax_extension_inlineimage_set_mime_callback(extension(), no_type, &mime_context);
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(extension(), record_html, &html_context);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_mime_callback(extension()), no_type);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_mime_context(extension()), &mime_context);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_unsafe_html_processor_callback(extension()), record_html);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_unsafe_html_context(extension()), &html_context);

  // Null for both arguments has to clear the context along with the callback, or the getter would
  // still hand out a pointer to a local of this test.
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(extension(), nullptr, nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_unsafe_html_processor_callback(extension()), nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_unsafe_html_context(extension()), nullptr);
}

// This extension comes straight from the library's constructor and not from
// create_inlineimage_extension, so the getters are asked before any setter has run and must answer
// null without failing.
TEST_F(InlineImageSettings, SettersCreateTheRecordOfABareExtension) {
  const sorvane::extensions::CmarkExtensionOwner owned(cmark_syntax_extension_new("inlineimage"));
  cmark_syntax_extension *bare = owned.get();
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_wd(bare), nullptr);
  EXPECT_EQ(cmark_syntax_extension_inlineimage_get_mime_context(bare), nullptr);
  cmark_syntax_extension_inlineimage_set_wd(bare, "/tmp");
  EXPECT_STREQ(cmark_syntax_extension_inlineimage_get_wd(bare), "/tmp");
}

TEST_F(InlineImageSettings, RegisteredUnderItsName) {
  // Reading the name field needs the library's syntax_extension.h, because the public header
  // leaves the struct opaque.
  EXPECT_STREQ(extension()->name, "inlineimage");
}

TEST_F(InlineImageSettings, HtmlIsLeftExactlyAsWrittenWithoutACallback) {
  // The blank line ends the HTML block that the div opens, so one input covers both kinds of raw
  // HTML: a block of two lines and the inline b tags.
  const std::string markdown = "<div align=\"center\">\n<img src=\"img/pixel.png\">\n\nText <b>bold</b>\n";
  // With a folder set, it is the absence of a callback alone that must keep the relative src as
  // written.
  cmark_syntax_extension_inlineimage_set_wd(extension(), sorvane::testing::kImages.c_str());
  const std::string html = render(markdown);
  EXPECT_THAT(html, HasSubstr("<div align=\"center\">\n<img src=\"img/pixel.png\">\n"));
  EXPECT_THAT(html, HasSubstr("<b>bold</b>"));
}

TEST_F(InlineImageSettings, HandsEveryHtmlNodeToTheCallbackAndTakesItsReplacement) {
  HtmlRecorder recorder;
  recorder.replace_when = "old.png";
  recorder.replacement = "<img src=\"new.png\">";
  cmark_syntax_extension_inlineimage_set_wd(extension(), "/base");
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(extension(), record_html, &recorder);
  const std::string html = render("<p>block</p>\n\nInline <img src=\"old.png\"> and <b>x</b>\n");
  // The four calls are the p block, the img tag, the opening b tag and the closing b tag; the text
  // between the tags is not HTML and is never handed over.
  ASSERT_EQ(recorder.calls.size(), 4U);
  // A block's text includes its line end, whereas the inline tags below come without one.
  EXPECT_EQ(recorder.calls[0].html, "<p>block</p>\n");
  EXPECT_EQ(recorder.calls[1].html, "<img src=\"old.png\">");
  EXPECT_EQ(recorder.calls[2].html, "<b>");
  EXPECT_EQ(recorder.calls[0].directory, "/base");
  EXPECT_EQ(recorder.calls[0].context, &recorder);
  // Of the four nodes only the img holds "old.png", so the b tags must come through the same
  // callback unchanged.
  EXPECT_THAT(html, HasSubstr("Inline <img src=\"new.png\"> and <b>x</b>"));
  EXPECT_THAT(html, HasSubstr("<p>block</p>"));
}

TEST_F(InlineImageSettings, TheCallbackSeesNoFolderWhenNoneIsSet) {
  HtmlRecorder recorder;
  cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(extension(), record_html, &recorder);
  // The fixture's extension is new for this test, so no folder set by an earlier test can reach
  // the callback.
  render("<hr>\n");
  ASSERT_EQ(recorder.calls.size(), 1U);
  EXPECT_EQ(recorder.calls[0].directory, "(none)");
}

}  // namespace
