// One document through the real libtintara and highlighting engine.
#include "extensions/syntax_highlight.h"
#include "tests/extensions/real_highlighting.hpp"
#include "tests/extensions/renderer_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Renders one document with C, Python and Ruby fences using the language and theme data in this
// folder, then looks for coloured keywords in each block. It also checks the rendered count and
// that the style sheet defines a class used in the HTML. Nothing is faked here, so the test needs
// the data installed at this path.
constexpr const char *kDataFolder = "/usr/share/highlight/";

// Cuts out one language's block, so colour in another block cannot satisfy its check. A missing
// block gives an empty string, which fails the caller's match instead of throwing.
std::string block_of(const std::string &html, const std::string &language) {
  const auto start = html.find("<pre class='hl'><code class=\"language-" + language + "\">");
  if (start == std::string::npos) {
    return {};
  }
  return html.substr(start, html.find("</code></pre>\n", start) - start);
}

TEST(SyntaxHighlightEngine, FencedCodeInThreeLanguagesIsColouredWithTheThemesStyle) {
  const sorvane::testing::RealHighlighting highlighting(kDataFolder);
  cmark_syntax_extension *extension = highlighting.extension();
  ASSERT_NE(extension, nullptr);
  cmark_syntax_extension_highlight_set_background_color(extension, nullptr);

  auto parser = sorvane::testing::make_parser(0, {"syntaxhighlight"});
  auto document = sorvane::testing::parse(parser.get(),
                                          "```c\nint main(void) { return 0; }\n```\n\n"
                                          "```python\ndef f():\n    return 1\n```\n\n"
                                          "```ruby\nputs 'x' if true\n```\n");
  const std::string html = sorvane::testing::render(parser.get(), document.get(), 0);

  EXPECT_EQ(cmark_syntax_extension_highlight_get_rendered_count(extension), 3);
  EXPECT_THAT(block_of(html, "c"), HasSubstr("<span class=\"hl kw")) << html;
  // Python is checked for the exact class and word; the other two accept any class that begins
  // with "hl kw".
  EXPECT_THAT(block_of(html, "python"), HasSubstr("<span class=\"hl kwa\">def</span>")) << html;
  EXPECT_THAT(block_of(html, "ruby"), HasSubstr("<span class=\"hl kw")) << html;
  EXPECT_THAT(html, Not(HasSubstr("<pre class=\"hl\">")));  // fragments carry no pre of their own

  char *style = cmark_syntax_extension_get_style(extension);
  ASSERT_NE(style, nullptr);
  // The same class as on "def" above, so the fragments and the style sheet fit together.
  EXPECT_THAT(style, HasSubstr(".hl.kwa"));
  free(style);
}

}  // namespace
