#include "extensions/heads_utils.h"
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

using sorvane::testing::render_markdown;

std::string render_with_heads(const std::string &markdown) {
  return render_markdown(markdown, CMARK_OPT_DEFAULT, {"heads"});
}

std::string anchor_of(const char *title) {
  char *anchor = process_title(title);
  std::string result = anchor != nullptr ? anchor : "<null>";
  std::free(anchor);
  return result;
}

struct HeadingCase {
  const char *markdown;
  const char *start_tag;
};

// The heading's source text, markup and all, decides its id.
const HeadingCase kHeadingCases[] = {
    {"# Hello World", "<h1 id=\"hello-world\">"},
    {"## Use *fast* mode [here](a.b/c)", "<h2 id=\"use-fast-mode-hereabc\">"},
    {"# Fish &amp; Chips", "<h1 id=\"fish-amp-chips\">"},
    {"# Run `make all` now", "<h1 id=\"run-make-all-now\">"},
    {"# Q&A + Tips", "<h1 id=\"qa-tips\">"},
    {"# 1. Intro - Part A", "<h1 id=\"1-intro---part-a\">"},
    {"# Hello !", "<h1 id=\"hello-\">"},
    {"# Straße Ärger", "<h1 id=\"straße-ärger\">"},
    {"# e\xCC\x81t\xC3\xA9", "<h1 id=\"eté\">"},                    // combining accent goes, é stays
    {"# A\tB", "<h1 id=\"ab\">"},                                      // tab removed, words join
    {"# A\xC2\xA0" "B", "<h1 id=\"ab\">"},                             // no-break space too
    {"Foo\nbar\n===", "<h1 id=\"foobar\">"},                           // setext line end removed
    {"#", "<h1 id=\"\">"},
    {"# ?!...", "<h1 id=\"\">"},
    {"# \xC4\xB0stanbul \xE1\xBA\x9E \xCE\xA3\xCE\xB9\xCE\xA3", "<h1 id=\"istanbul-ß-σισ\">"},  // one code point in, one out
    {"# 東京 タワー", "<h1 id=\"東京-タワー\">"},
    {"# Party 🎉 — time", "<h1 id=\"party-time\">"},  // emoji and dash go, the spaces become one hyphen
    {"# Hi @bob", "<h1 id=\"hi-bob\">"},
    {"# <b>x</b> \"q\"", "<h1 id=\"bxb-q\">"},
    {"###### Six", "<h6 id=\"six\">"},
};

TEST(HeadsAnchor, HeadingSourceBecomesItsId) {
  for (const HeadingCase &heading : kHeadingCases) {
    const std::string html = render_with_heads(heading.markdown);
    EXPECT_EQ(html.substr(0, html.find('>') + 1), heading.start_tag) << heading.markdown << "\n" << html;
  }
}

TEST(HeadsAnchor, WholeHeadingShapes) {
  EXPECT_EQ(render_with_heads("# Hello World"), "<h1 id=\"hello-world\">Hello World</h1>\n");
  EXPECT_EQ(render_with_heads("## Notes\n\ntext\n\n## Notes"),
            "<h2 id=\"notes\">Notes</h2>\n<p>text</p>\n<h2 id=\"notes\">Notes</h2>\n");
  EXPECT_EQ(render_with_heads("> # Quoted\n\n- ## Item"),
            "<blockquote>\n<h1 id=\"quoted\">Quoted</h1>\n</blockquote>\n<ul>\n<li>\n<h2 id=\"item\">Item</h2>\n</li>\n</ul>\n");
  EXPECT_EQ(render_with_heads("#\n\ntext"), "<h1 id=\"\"></h1>\n<p>text</p>\n");
}

TEST(HeadsAnchor, WithoutTheExtensionHeadingsHaveNoId) {
  EXPECT_EQ(render_markdown("# Hello"), "<h1>Hello</h1>\n");
}

// The host program's locale is its own: the anchors lower-case under a locale
// object of their own and leave the process locale as it was.
TEST(HeadsAnchor, ProcessLocaleIsLeftAlone) {
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(render_with_heads("# ÄRGER"), "<h1 id=\"ärger\">ÄRGER</h1>\n");
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  EXPECT_EQ(anchor_of("Ärger Σ"), "ärger-σ");
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST(HeadsAnchor, ProcessTitleEdges) {
  EXPECT_EQ(process_title(nullptr), nullptr);
  EXPECT_EQ(anchor_of(""), "");
  EXPECT_EQ(anchor_of("\xEF\xBB\xBFTitle"), "title");        // byte-order mark removed
  EXPECT_EQ(anchor_of("bad\xFF\xC3 bytes"), "bad-bytes");     // invalid UTF-8 stripped
  EXPECT_EQ(anchor_of("\xED\xA0\x80surrogate"), "surrogate"); // an encoded surrogate too
}

// Ids are written inside a double-quoted attribute: nothing that could close
// it survives.
TEST(HeadsAnchor, IdNeverBreaksOutOfItsAttribute) {
  const std::string html = render_with_heads("# a\" onclick=\"x<y>&z");
  EXPECT_EQ(html.substr(0, html.find('>') + 1), "<h1 id=\"a-onclickxyz\">");
}

}  // namespace
