// The highlighting extension's HTML and its calls into libtintara, seen
// through a recording stand-in of the library.
#include "extensions/syntax_highlight.h"
#include "tests/extensions/renderer_support.hpp"
#include "tests/extensions/syntax_highlight_recording_tintara.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using sorvane::testing::tintara;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Renders Markdown through the registered highlighting extension with the engine replaced by a
// recorder, then compares the HTML, the engine calls and the extension's count of rendered blocks.
// The extension is found by name in cmark's registry and keeps its settings from test to test, so
// each test starts from the defaults in SetUp. The recorder appends to its lists, so a test that
// compares them after several renders clears them in between.
class SyntaxHighlightCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    cmark_gfm_core_extensions_ensure_registered();
    extension_ = cmark_find_syntax_extension("syntaxhighlight");
    ASSERT_NE(extension_, nullptr);
    configure("edit-xcode", nullptr, 0, 0, 0, 0, "Menlo", 12);
    cmark_syntax_extension_highlight_set_magic_file(extension_, nullptr);
    // Comes last, so that nothing recorded during set-up is left and the answers chosen by an
    // earlier test are gone.
    tintara().reset();
  }

  void configure(const char *theme, const char *background, int line_numbers, int tabs, int wrap, unsigned guess,
                 const char *family, float size) {
    cmark_syntax_extension_highlight_set_theme_name(extension_, theme);
    cmark_syntax_extension_highlight_set_background_color(extension_, background);
    cmark_syntax_extension_highlight_set_line_number(extension_, line_numbers);
    cmark_syntax_extension_highlight_set_tab_spaces(extension_, tabs);
    cmark_syntax_extension_highlight_set_wrap_limit(extension_, wrap);
    cmark_syntax_extension_highlight_set_guess_language(extension_, guess);
    cmark_syntax_extension_highlight_set_font_family(extension_, family, size);
  }

  // Parses and renders with the extension attached last, as the pipeline does.
  std::string render(const std::string &markdown, int options = 0) {
    auto parser = sorvane::testing::make_parser(options, {"syntaxhighlight"});
    auto document = sorvane::testing::parse(parser.get(), markdown);
    return sorvane::testing::render(parser.get(), document.get(), options);
  }

  // The calls made while rendering (after the postprocess step's five).
  std::vector<std::string> render_calls(const std::string &markdown) {
    render(markdown);
    std::vector<std::string> calls = tintara().calls;
    // The five are four set-up calls and one theme call. Without a code block there are only four,
    // and a failed theme adds another for acid, so callers pass Markdown with a code block, use a
    // loadable theme and clear the calls first.
    calls.erase(calls.begin(), calls.begin() + 5);
    return calls;
  }

  int count() const { return cmark_syntax_extension_highlight_get_rendered_count(extension_); }

  cmark_syntax_extension *extension_ = nullptr;
};

TEST_F(SyntaxHighlightCalls, CodeBlockShape) {
  EXPECT_EQ(render("```ruby\nputs 1\n```\n"),
            "<pre class='hl'><code class=\"language-ruby\"><span lang=\"ruby\">puts 1\n</span></code></pre>\n");
  EXPECT_EQ(render("- ```ruby\n  x\n  ```\n"),
            "<ul>\n<li>\n<pre class='hl'><code class=\"language-ruby\"><span lang=\"ruby\">x\n</span></code></pre>\n"
            "</li>\n</ul>\n");
}

TEST_F(SyntaxHighlightCalls, InfoStringIsKeptWholeAndEscapedOnlyInTheClass) {
  EXPECT_THAT(render("```ruby  on rails\nx\n```\n"),
              HasSubstr("<code class=\"language-ruby  on rails\"><span lang=\"ruby  on rails\">"));
  // The recorder writes the language unescaped into its span, so the raw text there shows that the
  // engine gets the original info string, while the class attribute has the ampersand, less-than
  // sign and double quote escaped.
  EXPECT_THAT(render("```a&b<\"c'/\nx\n```\n"),
              HasSubstr("<code class=\"language-a&amp;b&lt;&quot;c'/\"><span lang=\"a&b<\"c'/\">"));
}

TEST_F(SyntaxHighlightCalls, SourcePositionAndLanguageOnPreOptions) {
  EXPECT_THAT(render("```ruby\nx\n```\n", CMARK_OPT_SOURCEPOS),
              HasSubstr("<pre data-sourcepos=\"1:1-3:3\" class='hl'><code class=\"language-ruby\"><span"));
  EXPECT_THAT(render("```ruby\nx\n```\n", CMARK_OPT_GITHUB_PRE_LANG),
              HasSubstr("<pre class='hl' lang=\"ruby\"><code><span"));
}

TEST_F(SyntaxHighlightCalls, LanguageOfBlocksWithoutInfoString) {
  struct GuessCase {
    unsigned mode;
    std::vector<std::string> calls;
  };
  // Both guessers have an answer, and different ones, so asking the wrong one would show up in the
  // format call as well.
  tintara().magic_answer = "python";
  tintara().detector_answer = "rust";
  cmark_syntax_extension_highlight_set_magic_file(extension_, "/db/magic.mgc");
  const std::vector<GuessCase> cases = {
      {0, {"format(,1)"}},
      {1, {"magic(/db/magic.mgc)", "format(python,1)"}},
      {2, {"detector", "format(rust,1)"}},
      {3, {"format(,1)"}},
  };
  for (const GuessCase &c : cases) {
    cmark_syntax_extension_highlight_set_guess_language(extension_, c.mode);
    tintara().calls.clear();
    EXPECT_EQ(render_calls("    indented\n"), c.calls) << "mode " << c.mode;
    tintara().calls.clear();
    EXPECT_EQ(render_calls("```\nfenced\n```\n"), c.calls) << "mode " << c.mode;
  }

  // An info string is never second-guessed; a magic guess that finds nothing is the empty language.
  tintara().calls.clear();
  EXPECT_THAT(render_calls("```go\nx\n```\n"), ElementsAre("format(go,1)"));
  cmark_syntax_extension_highlight_set_guess_language(extension_, 1);
  // Makes the magic lookup return null, which has to reach the engine as an empty language: a null
  // one would be recorded as (null).
  tintara().magic_answer.reset();
  tintara().calls.clear();
  EXPECT_THAT(render_calls("    x\n"), ElementsAre("magic(/db/magic.mgc)", "format(,1)"));
  EXPECT_THAT(render("    x\n"), HasSubstr("<code class=\"language-\">"));
}

TEST_F(SyntaxHighlightCalls, BlocksGoAheadWithTheirLanguagesAndKeptFragmentsAreTaken) {
  cmark_syntax_extension_highlight_set_guess_language(extension_, 2);
  tintara().detector_answer = "rust";
  // Waits in the extension's pool until the next render, which hands it over after the document's
  // own blocks.
  cmark_syntax_extension_highlight_pool_code_block(extension_, "go", "pooled\n");
  tintara().kept_answer = "<kept/>";
  const std::string html = render("```ruby\na\n```\n\n    b\n\n> ```\n> b\n> ```\n");
  // The two blocks with the text b share one guess, and ruby needs none, so five set-up calls plus
  // one make six. The fragment list still names rust:b twice, once per block.
  EXPECT_EQ(tintara().calls_before_prepare, 6u) << "after the five set-up calls and the one guess";
  EXPECT_THAT(tintara().prepared, ElementsAre("ruby:a\n", "rust:b\n", "rust:b\n", "go:pooled\n"));
  EXPECT_EQ(std::count(tintara().calls.begin(), tintara().calls.end(), "detector"), 1) << "one guess per code text";
  EXPECT_THAT(html, HasSubstr("<code class=\"language-ruby\"><kept/></code>"));
  EXPECT_THAT(tintara().calls, Not(::testing::Contains(HasSubstr("format("))));

  tintara().prepared.clear();
  render("```c\nx\n```\n");
  EXPECT_THAT(tintara().prepared, ElementsAre("c:x\n")) << "the pool went with the first document";
}

TEST_F(SyntaxHighlightCalls, FailedHighlightingKeepsTheEscapedCodeAndCounts) {
  // The recorder now returns null and a non-zero exit code. The block falls back to its escaped
  // text without a span, and still counts as rendered.
  tintara().formatting_fails = true;
  EXPECT_EQ(render("```x\na<b & c\n```\n"),
            "<pre class='hl'><code class=\"language-x\">a&lt;b &amp; c\n</code></pre>\n");
  EXPECT_EQ(count(), 1);
}

TEST_F(SyntaxHighlightCalls, CountsBlocksAtAnyDepthAndResetsOnTheNextParse) {
  // Four blocks in four places: at top level, in a quote, indented in a list item and inside a
  // footnote.
  const std::string html =
      render("```a\n1\n```\n\n> ```b\n> 2\n> ```\n\n- x\n\n      3\n\nn[^1]\n\n[^1]: ```c\n    4\n    ```\n",
             CMARK_OPT_FOOTNOTES);
  EXPECT_EQ(count(), 4) << html;
  // This is the stock shape without the hl class, which would betray a block that went past the
  // extension.
  EXPECT_THAT(html, Not(HasSubstr("<pre><code")));

  // Parser and document are handled by hand because the fixture's render parses and renders in one
  // go, hiding the count between the two.
  auto parser = sorvane::testing::make_parser(0, {"syntaxhighlight"});
  auto document = sorvane::testing::parse(parser.get(), "```a\n1\n```\n");
  EXPECT_EQ(count(), 0);  // reset by the parse, before any rendering
  sorvane::testing::render(parser.get(), document.get(), 0);
  sorvane::testing::render(parser.get(), document.get(), 0);
  EXPECT_EQ(count(), 2);  // rendering one document twice counts it twice

  sorvane::testing::render_markdown("```a\n1\n```\n");  // a parse without the extension
  EXPECT_EQ(count(), 2);
}

// Loading a theme runs the engine: a document without code blocks prepares
// libtintara but loads none, and its page asks for no style sheet.
TEST_F(SyntaxHighlightCalls, PostprocessPreparesLibtintaraButLoadsNoThemeWithoutCodeBlocks) {
  // configure takes the tab width before the wrap limit, while the engine gets the line length
  // first: 4 and 80 come out as formatting(80,4).
  configure("edit-xcode", nullptr, 1, 4, 80, 0, "Menlo", 12);
  EXPECT_EQ(render("just text\n"), "<p>just text</p>\n");
  EXPECT_THAT(tintara().calls, ElementsAre("init_generator", "line_numbers(1)", "formatting(80,4)", "font(Menlo,12)"));
  EXPECT_EQ(count(), 0);
  tintara().calls.clear();
  render("```\ncode\n```\n");
  EXPECT_THAT(tintara().calls, ::testing::IsSupersetOf({"theme(edit-xcode)"}));
}

TEST_F(SyntaxHighlightCalls, UnknownEmptyOrMissingThemeFallsBackToAcid) {
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // compile here.
  for (const char *theme : {"no-such-theme", "", static_cast<const char *>(nullptr)}) {
    // A null theme is expected as theme(), not theme((null)): the extension hands the engine an
    // empty name in its place.
    const std::string name = theme ? theme : "";
    cmark_syntax_extension_highlight_set_theme_name(extension_, theme);
    tintara().calls.clear();
    render("```\nx\n```\n");
    EXPECT_THAT(tintara().calls, ::testing::Contains("theme(" + name + ")"));
    EXPECT_THAT(tintara().calls, ::testing::Contains("theme(acid)"));

    tintara().calls.clear();
    free(cmark_syntax_extension_get_style(extension_));
    EXPECT_THAT(tintara().calls, ElementsAre("theme(" + name + ")", "theme(acid)", "style((null))"));

    tintara().calls.clear();
    // The fourth argument asks for a fragment, seen as the 1 in format(md,1), and the fifth for
    // line numbers, seen as line_numbers(0).
    free(colorizeCode("code", "md", theme, true, false));
    EXPECT_THAT(tintara().calls, ElementsAre("theme(" + name + ")", "theme(acid)", "line_numbers(0)", "format(md,1)"));
  }
}

TEST_F(SyntaxHighlightCalls, FontFamilyAndSizeReachLibtintara) {
  struct FontCase {
    const char *family;
    float size;
    const char *expected;
  };
  // Zero and infinity give 1rem. An empty or null family is replaced by the system fonts, and the
  // size 12 given with it gives way to 1rem as well, whereas a lone dash passes through unchanged.
  const FontCase cases[] = {
      {"Menlo", 12, "font(Menlo,12)"},
      {"Menlo", 9.5f, "font(Menlo,9.5)"},
      {"Menlo", 13.7f, "font(Menlo,14)"},
      {"Menlo", 0, "font(Menlo,1rem)"},
      {"Menlo", std::numeric_limits<float>::infinity(), "font(Menlo,1rem)"},
      {"-", 0, "font(-,1rem)"},
      {"", 12, "font(-apple-system, BlinkMacSystemFont, sans-serif,1rem)"},
      {nullptr, 12, "font(-apple-system, BlinkMacSystemFont, sans-serif,1rem)"},
  };
  for (const FontCase &c : cases) {
    cmark_syntax_extension_highlight_set_font_size(extension_, c.size);
    cmark_syntax_extension_highlight_set_font_family(extension_, c.family, c.size);
    tintara().calls.clear();
    render("x\n");
    // Without a code block no theme is loaded, so exactly four calls are made and the font is the
    // last, at index 3.
    ASSERT_EQ(tintara().calls.size(), 4u);
    EXPECT_EQ(tintara().calls[3], c.expected);
  }
}

TEST_F(SyntaxHighlightCalls, FontSizeTextIgnoresTheProcessLocale) {
  // Copied, because a later setlocale call may overwrite the string it points to.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  bool switched = false;
  // Locale names differ between systems; the first one installed is used, under which locale-aware
  // formatting would write 9,5.
  for (const char *locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
    if (std::setlocale(LC_NUMERIC, locale) != nullptr) {
      switched = true;
      break;
    }
  }
  cmark_syntax_extension_highlight_set_font_family(extension_, "Menlo", 9.5f);
  render("x\n");
  // Restored before the check, so that neither a failure nor the skip below leaves a comma locale
  // to later tests.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(tintara().calls.back(), "font(Menlo,9.5)");
  if (!switched) {
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  }
}

TEST_F(SyntaxHighlightCalls, StyleSheetUsesTheBackgroundColour) {
  cmark_syntax_extension_highlight_set_background_color(extension_, "#fafafa");
  char *style = cmark_syntax_extension_get_style(extension_);
  ASSERT_NE(style, nullptr);
  EXPECT_STREQ(style, ".hl { }");
  free(style);
  EXPECT_THAT(tintara().calls, ElementsAre("theme(edit-xcode)", "style(#fafafa)"));
}

TEST_F(SyntaxHighlightCalls, WholeTextColouringAndDataDirectory) {
  cmark_syntax_highlight_init("/data/highlight/");
  // The flags are the other way round from the earlier colorizeCode call: false gives format(md,0)
  // and true gives line_numbers(1).
  char *html = colorizeCode("# t\n", "md", "zenburn", false, true);
  ASSERT_NE(html, nullptr);
  EXPECT_STREQ(html, "<span lang=\"md\"># t\n</span>");
  free(html);
  EXPECT_THAT(tintara().calls,
              ElementsAre("init(/data/highlight/)", "theme(zenburn)", "line_numbers(1)", "format(md,0)"));
  EXPECT_EQ(count(), 0);  // the whole-text entry leaves the record alone
}

}  // namespace
