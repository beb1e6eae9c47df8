#include "extensions/heads_utils.h"
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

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

std::vector<std::string> ids_of(const std::string &html) {
  std::vector<std::string> ids;
  for (std::size_t at = html.find(" id=\""); at != std::string::npos; at = html.find(" id=\"", at + 1)) {
    const std::size_t start = at + 5;
    ids.push_back(html.substr(start, html.find('"', start) - start));
  }
  return ids;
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
  EXPECT_EQ(render_with_heads("> # Quoted\n\n- ## Item"),
            "<blockquote>\n<h1 id=\"quoted\">Quoted</h1>\n</blockquote>\n<ul>\n<li>\n<h2 id=\"item\">Item</h2>\n</li>\n</ul>\n");
  EXPECT_EQ(render_with_heads("#\n\ntext"), "<h1 id=\"\"></h1>\n<p>text</p>\n");
}

// Ids of one page are unique, counted as GitHub counts them, so that a table of
// contents written for GitHub reaches every repeated heading.
TEST(HeadsAnchor, RepeatedHeadingsGetNumberedIds) {
  const std::string html = render_with_heads(
      "[third](#parameters-2)\n\n# Parameters\n\n## Parameters\n\n> ### Parameters\n");
  EXPECT_EQ(html,
            "<p><a href=\"#parameters-2\">third</a></p>\n<h1 id=\"parameters\">Parameters</h1>\n"
            "<h2 id=\"parameters-1\">Parameters</h2>\n<blockquote>\n"
            "<h3 id=\"parameters-2\">Parameters</h3>\n</blockquote>\n");

  const struct {
    const char *markdown;
    std::vector<std::string> ids;
  } kRepeats[] = {
      {"# A\n# B\n# C", {"a", "b", "c"}},
      {"# Notes\n# Parameters 1\n# Parameters\n# Parameters", {"notes", "parameters-1", "parameters", "parameters-2"}},
      {"# Parameters\n# Parameters\n# Parameters 1", {"parameters", "parameters-1", "parameters-1-1"}},
      {"# Q & A\n# Q A", {"q-a", "q-a-1"}},
      {"#\n#\n# ?", {"", "-1", "-2"}},
  };
  for (const auto &row : kRepeats) {
    EXPECT_EQ(ids_of(render_with_heads(row.markdown)), row.ids) << row.markdown;
  }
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

// ASCII headings take a shorter road than the patterns; a trailing no-break
// space, which the patterns remove, sends the same text down the patterns'.
TEST(HeadsAnchor, AsciiTextGivesThePatternsAnchor) {
  std::string every_ascii;
  for (int c = 1; c < 0x80; ++c) every_ascii += static_cast<char>(c);
  for (const std::string &text : {every_ascii, std::string("  Lead  and -- trail  "), std::string("a\t \n b"),
                                  std::string("Q & A + Tips"), std::string(" - "), std::string("")}) {
    EXPECT_EQ(anchor_of(text.c_str()), anchor_of((text + "\xC2\xA0").c_str())) << text;
  }
}

// Ids are written inside a double-quoted attribute: nothing that could close
// it survives.
TEST(HeadsAnchor, IdNeverBreaksOutOfItsAttribute) {
  const std::string html = render_with_heads("# a\" onclick=\"x<y>&z");
  EXPECT_EQ(html.substr(0, html.find('>') + 1), "<h1 id=\"a-onclickxyz\">");
}

}  // namespace
