// The complete page, byte for byte, for each of its shapes.
#include "render_support.hpp"

#include "extensions/syntax_highlight.h"
#include "platform/heap_text.hpp"
#include "tintara/tintara.h"

#include <cmark-gfm-extension_api.h>

#include <cstdlib>
#include <regex>
#include <string>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// Takes ownership of text and frees it after copying; a null pointer gives an empty string.
std::string heap_text(char *text) {
  const sorvane::platform::HeapText owned(text);
  return owned ? owned.get() : "";
}

// 12 and 6 are the lengths of the two markers. Just the first occurrence of each is replaced, and
// a fixture that lacks one makes replace throw std::out_of_range.
std::string filled(std::string page, const std::string &style, const std::string &body) {
  page.replace(page.find("@CODE_STYLE@"), 12, style);
  page.replace(page.find("@BODY@"), 6, body);
  return page;
}

// The page depends on the render before it as well as on the settings, so a test calls render
// first when the code style matters.
std::string page(const std::string &title, const std::string &body, const std::string &header = "",
                 const std::string &footer = "", Appearance appearance = Appearance::light) {
  return PipelineTest::settings().getCompleteHTML(title, body, header, footer, "/tmp", appearance);
}

// Cuts out what lies between the title line and the line break before the closing head tag; 9 is
// the length of "</title>\n". A head without any style has "\n\n</head>" after the title line,
// which gives "\n", the value that the tests below expect for no styles.
std::string style_blocks(const std::string &html) {
  return html.substr(html.find("</title>\n") + 9, html.find("\n</head>") - html.find("</title>\n") - 9);
}

// customCSS holds a path, not the text, so the style sheet is written to the scratch folder first.
void use_custom_css(Settings &settings, const std::string &text) {
  auto file = test::scratch_root() / "HOME" / "custom.css";
  test::write_file(file, text);
  settings.customCSS = file;
}

}  // namespace

// The title holds characters that are special in HTML, so the fixture also settles how they are
// written.
TEST_F(PipelineTest, PageWithTheDefaultStyleSheet) {
  settings().render(std::string("x\n"), "a.md", Appearance::light, "/tmp");
  EXPECT_EQ(page("a & <b>", "<p>x</p>\n"), test::fixture("page_default.html"));
}

TEST_F(PipelineTest, PageWithCustomStyleSheetInsteadOfTheDefault) {
  use_custom_css(settings(), test::fixture("custom.css"));
  settings().customCSSOverride = true;
  settings().syntaxThemeLight = "github";
  settings().syntaxFontFamily = "Fira Code";
  std::string body = settings().render(std::string("```c\nint x;\n```\n"), "code.md", Appearance::light, "/tmp");
  // The body must really hold highlighted code, because a page without it gets no code style to
  // compare.
  ASSERT_NE(body.find("hl kwb"), std::string::npos) << body;
  // Read after the render, so it is the style of the theme and font set above.
  std::string style = heap_text(cmark_syntax_extension_get_style(cmark_find_syntax_extension("syntaxhighlight")));
  ASSERT_NE(style.find("Github"), std::string::npos) << style;
  EXPECT_EQ(page("code.md", body, "<meta name='x'>", "<footer>f</footer>"),
            filled(test::fixture("page_override.html"), style, body));
}

TEST_F(PipelineTest, PageOfHighlightedSource) {
  use_custom_css(settings(), "body { color: red; }");
  settings().renderAsCode = true;
  std::string body = settings().render(std::string("# Title\n"), "code.md", Appearance::light, "/tmp");
  int status = 0;
  // The expected style is built with the canvas colour #eeeeee, which the page must also carry as
  // its background, as checked at the end.
  std::string style = heap_text(highlight_format_style2(&status, "#eeeeee"));
  ASSERT_NE(style.find("Acid"), std::string::npos) << style;
  std::string html = page("code.md", body);
  EXPECT_EQ(html, filled(test::fixture("page_code.html"), style, body));
  EXPECT_NE(html.find("background-color: #eeeeee;"), std::string::npos);
}

TEST_F(PipelineTest, PageOfHighlightedSourceWithoutCanvasColour) {
  struct Case {
    const char *theme_file, *theme_name;
  };
  // Without a canvas the engine refuses the theme and the source is coloured
  // with the fallback; a canvas colour that is no colour counts as none, and
  // the theme colours the source. The page finds no canvas colour either way.
  for (const Case &c : {Case{"no-canvas.theme", "Acid"}, Case{"hostile-canvas.theme", "Plain with a hostile canvas"}}) {
    SCOPED_TRACE(c.theme_file);
    settings().renderAsCode = true;
    // The theme is given as a full path to a fixture file instead of by name.
    settings().syntaxThemeLight = (std::filesystem::path(SORVANE_TEST_FIXTURES) / "pipeline" / c.theme_file).string();
    settings().syntaxFontFamily = "Fira Code";
    std::string html = page("code.md", settings().render(std::string("# T\n"), "code.md", Appearance::light, "/tmp"));
    std::string blocks = style_blocks(html);
    EXPECT_NE(blocks.find(c.theme_name), std::string::npos) << blocks;
    // A canvas colour that was found would show up as six hexadecimal digits in this declaration.
    EXPECT_FALSE(std::regex_search(blocks, std::regex("background-color:#[a-f0-9]{6};"))) << blocks;
    EXPECT_NE(blocks.find("\npre.hl { white-space: pre; }\n:root {\n--code-font: \"Fira Code\""), std::string::npos)
        << blocks;
    // Text from the theme's canvas value must not reach the page as markup or script.
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("alert"), std::string::npos) << html;
  }
}

TEST_F(PipelineTest, PageStyleBlocks) {
  const std::string default_block = "<style type='text/css'>" + test::fixture("default.css") + "\n</style>\n";
  // A code font alone adds nothing: the text rendered next has no code, so the default block is
  // all that is expected.
  settings().syntaxFontFamily = "Fira Code";
  settings().render(std::string("no code\n"), "a.md", Appearance::light, "/tmp");
  EXPECT_EQ(style_blocks(page("a", "")), default_block + "\n");

  // An empty custom style sheet still replaces the default one.
  use_custom_css(settings(), "");
  // With the override on, the empty sheet leaves no style at all; with it off, the default returns
  // and the empty sheet adds no block of its own.
  settings().customCSSOverride = true;
  EXPECT_EQ(style_blocks(page("a", "")), "\n");
  settings().customCSSOverride = false;
  EXPECT_EQ(style_blocks(page("a", "")), default_block + "\n");

  // A custom style sheet that cannot be read leaves the default in place.
  settings().customCSS = test::scratch_root() / "missing.css";
  settings().customCSSOverride = true;
  EXPECT_EQ(style_blocks(page("a", "")), default_block + "\n");

  // This folder serves as a bundle without the default style sheet, so neither sheet can be found
  // and the page is left without styles.
  settings().setResourceBundle(*platform::Bundle::open(test::scratch_root() / "HOME"));
  EXPECT_EQ(style_blocks(page("a", "")), "\n");
}

// The ":root" rule marks the code style. It appears when the last render highlighted a block and
// goes after a render without code, although the theme and font stay set.
TEST_F(PipelineTest, PageWithoutHighlightedBlocksHasNoCodeStyle) {
  settings().syntaxThemeLight = "github";
  settings().syntaxFontFamily = "Fira Code";
  settings().render(std::string("```c\nint x;\n```\n"), "a.md", Appearance::light, "/tmp");
  EXPECT_NE(page("a", "").find(":root"), std::string::npos);
  settings().render(std::string("text only\n"), "a.md", Appearance::light, "/tmp");
  EXPECT_EQ(page("a", "").find(":root"), std::string::npos);
  // Rendered again so that a highlighted block is on record; the style's absence below is then due
  // to the switched-off extension alone.
  settings().render(std::string("```c\nint x;\n```\n"), "a.md", Appearance::light, "/tmp");
  settings().syntaxHighlightExtension = false;
  EXPECT_EQ(page("a", "").find(":root"), std::string::npos);
}

TEST_F(PipelineTest, EmptyPageIsStillComplete) {
  // A bundle without a style sheet keeps the expected text down to the bare skeleton.
  settings().setResourceBundle(*platform::Bundle::open(test::scratch_root() / "HOME"));
  settings().render(std::string(""), "a.md", Appearance::light, "/tmp");
  EXPECT_EQ(page("", ""),
            "<!doctype html>\n<html>\n<head>\n<meta charset='utf-8'>\n<meta name='viewport' "
            "content='width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=0'>\n<title></title>\n\n\n"
            "</head>\n<body>\n<article class='markdown-body'>\n\n</article>\n\n</body>\n</html>");
}

TEST_F(PipelineTest, BodyThatFellBackToMarkdownGetsAMarkdownPage) {
  settings().renderAsCode = true;
  // Sets the kind of the last body directly, without a render. renderAsCode stays true throughout,
  // so the two pages differ by this record and not by the setting.
  SettingsTestAccess::note_markdown_body(settings());
  std::string html = page("a", "<p>x</p>\n");
  EXPECT_NE(html.find("<body>\n<article class='markdown-body'>"), std::string::npos) << html;
  EXPECT_EQ(html.find("pre.hl { white-space"), std::string::npos);
  SettingsTestAccess::note_highlighted_source_body(settings());
  EXPECT_NE(page("a", "x").find("<body class='hl'>\n<pre class='hl'>"), std::string::npos);
}
